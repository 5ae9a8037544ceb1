#ifndef QV_TESTS_CONSOLEQV_BRICKCLASSES_H
#define QV_TESTS_CONSOLEQV_BRICKCLASSES_H

#include "ScriptFolder.h"
#include "assets/AssetTree.h"
#include "support/GameFileFolder.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <fstream>
#include <sstream>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Compiled classes whose ICE getGroup answers a given text (or that have
// none), all made at the first use in a script folder that stays to the
// end of the program: "Components/Physical/<name>.vmf".
//   - the population set below;
//   - the grid classes R<row>C<column> (rows 0 to 2, columns 00 to 14),
//     answering "R<row>"; written below "Vehicles", a grid class is a
//     vehicle of the same name and group on the chassis "HoverL" (compiled
//     at its first use);
// and the two chassis of the vehicle bin, "Vehicles/HoverL.vmf" and
// "Vehicles/WheelM.vmf".
class BrickClasses {
public:
  static const std::vector<std::pair<std::string, std::string>>& populationSet() {
    static const std::vector<std::pair<std::string, std::string>> set = {
        {"PopAlpha", "Weapons"}, {"PopBeta", "weapons"},   {"PopGamma", "Drive"}, {"PopDelta", "-"},
        {"PopEpsilon", ""},      {"PopZeta", "Armour"},     {"PopBroken", "Broken"}};
    return set;
  }
  static std::string gridName(int row, int column) {
    return "R" + std::to_string(row) + "C" + (column < 10 ? "0" : "") + std::to_string(column);
  }
  static constexpr int kGridRows = 3;
  static constexpr int kGridColumns = 15;

  static std::string classFile(const std::string& name) { return "Components/Physical/" + name + ".vmf"; }
  // Writes the compiled class of the name under another game path.
  static void writeAs(const GameFileFolder& folder, const std::string& name, const std::string& path) {
    if (path.rfind("Vehicles/", 0) == 0) return folder.write(path, instance().vehicle(name));
    folder.write(path, instance().mFiles.at(classFile(name)));
  }
  // A vehicle class on the chassis "HoverL" answering the group, with the
  // extra methods.
  static std::string vehicleSource(const std::string& name, const std::string& group, const std::string& extra) {
    return "class " + name + "\n  private sub init(s as VehicleSystemObject)\n  end sub\n"
           "  function getChassisName() as string\n    getChassisName = \"HoverL\"\n  end function\n"
           "  function getGroup() as string\n    getGroup = \"" + group + "\"\n  end function\n" + extra +
           "end class\n";
  }
  static std::string compiled(ScriptFolder& folder, const std::string& sourcePath, const std::string& source) {
    std::ifstream in(folder.compile(sourcePath, source), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::string chassisFile(const std::string& name) { return "Vehicles/" + name + ".vmf"; }
  static constexpr const char* kChassis[] = {"HoverL", "WheelM"};
  // Makes the code manager forget every class, so that the next test loads
  // them from its own files.
  static void forget() {
    VmCodeManager& manager = VmCodeManager::getInstance();
    for (const auto& item : instance().mFiles) {
      const std::string& path = item.first;
      const std::string name = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5);
      if (manager.getCode(name)) manager.erase(name);
    }
  }
  // Writes every class into the folder: the components into
  // "Components/Physical", the chassis into "Vehicles".
  static void writeInto(const GameFileFolder& folder) {
    for (const auto& item : instance().mFiles) folder.write(item.first, item.second);
  }

private:
  static BrickClasses& instance() {
    // Kept to the end of the program, never torn down between tests.
    static BrickClasses* const classes = new BrickClasses;
    return *classes;
  }
  // Compiled once; the test's own folder gets copies.
  BrickClasses() {
    ScriptFolder folder;
    for (const auto& item : populationSet()) make(folder, item.first, item.second);
    for (int row = 0; row < kGridRows; ++row) {
      for (int column = 0; column < kGridColumns; ++column) {
        make(folder, gridName(row, column), "R" + std::to_string(row));
        mGroups[gridName(row, column)] = "R" + std::to_string(row);
      }
    }
    for (const char* name : kChassis) {
      const std::string source = std::string("class ") + name +
                                 " extends Chassis\n  function getModelName() as string\n"
                                 "    getModelName = \"models/" + name + ".cob\"\n  end function\nend class\n";
      mFiles[chassisFile(name)] = compiled(folder, "Vehicles/" + std::string(name) + ".ice", source);
    }
  }
  void make(ScriptFolder& folder, const std::string& name, const std::string& group) {
    std::string source = "class " + name + "\n";
    if (group != "-") source += "  function getGroup() as string\n    getGroup = \"" + group + "\"\n  end function\n";
    source += "end class\n";
    mFiles[classFile(name)] = compiled(folder, "Components/Physical/" + name + ".ice", source);
  }
  const std::string& vehicle(const std::string& name) {
    std::string& bytes = mVehicles[name];
    if (!bytes.empty()) return bytes;
    ScriptFolder folder;
    bytes = compiled(folder, "Vehicles/" + name + ".ice", vehicleSource(name, mGroups.at(name), ""));
    return bytes;
  }
  std::map<std::string, std::string> mFiles;
  std::map<std::string, std::string> mGroups;
  std::map<std::string, std::string> mVehicles;
};

}  // namespace qvtest

#endif
