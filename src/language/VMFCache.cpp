/*
 * Finds compiled classes by name and keeps what their files held. findClass looks in the map
 * first; on a miss readClassFile opens the file along the search directories and lets the chunk
 * readers fill the class list. The search directories are state of the whole cache, so each read
 * starts from the base path and puts the previous one back afterwards.
 */
#include "language/VMFCache.h"

#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "assets/PackedFile.h"
#include "language/VMFClassFile.h"
#include "language/cClassReader.h"
#include "language/cDefinedMethodReader.h"
#include "language/cFieldReader.h"
#include "language/cSearchPathReader.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <cctype>

const char* const VMFCache::kBaseSearchPath = "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";
const char* const VMFCache::kSearchPathSetting = "user/rodevedod/world/searchpath";

namespace {
const char kClassFileExtension[] = ".vmf";
const char kSearchPathLabel[] = "class cache";
}  // namespace

// Orders names without regard to case, so "Car" and "CAR" share one entry; when one name begins
// the other, the shorter comes first. The cast keeps toupper from getting a negative value.
bool VMFCache::NameLess::operator()(const std::string& a, const std::string& b) const {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    int x = std::toupper(static_cast<unsigned char>(a[i]));
    int y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

namespace {
std::string& leadingSearchPath() {
  static std::string path;
  return path;
}
}  // namespace

void VMFCache::setLeadingSearchPath(const std::string& path) { leadingSearchPath() = path; }

VMFCache::VMFCache() : mBaseSearchPath(kBaseSearchPath) {
  // A leading path "A" and a setting "B" give "A;Vehicles;...;Scenarios;B".
  if (!leadingSearchPath().empty()) mBaseSearchPath = leadingSearchPath() + ";" + mBaseSearchPath;
  util::RegEntry& setting = util::RegistryMap::lookup(kSearchPathSetting);
  if (setting.exists()) mBaseSearchPath += ";" + setting.getString();
  setSearchPath(mBaseSearchPath);
}

VMFCache::~VMFCache() = default;

void VMFCache::setSearchPath(const std::string& path) { PackedFile::parseSearchPath(mSearchDirectories, path); }

std::string VMFCache::getSearchPath() const { return joinStrings(mSearchDirectories, ';'); }

RCPtr<VMFClass> VMFCache::findClass(const std::string& name, ClassSymbolTable& table) {
  auto known = mFiles.find(name);
  if (known == mFiles.end()) {
    // The entry goes in before the read, so a request for the same name during the read finds it
    // instead of opening the file again. References into the map stay valid while other names are
    // added.
    known = mFiles.emplace(name, VMFClasses()).first;
    if (!readClassFile(name, known->second, table)) {
      // Dropping the entry lets a later call try again.
      mFiles.erase(known);
      return nullptr;
    }
  }
  try {
    return known->second.getClass(name);
  } catch (const nametableError&) {
    // The file under the class's name does not define the class.
    return nullptr;
  }
}

bool VMFCache::readClassFile(const std::string& name, VMFClasses& classes, ClassSymbolTable& table) {
  PackedFile file;
  if (!openClassFile(name + kClassFileExtension, mSearchDirectories, file)) return false;
  classes.setFileName(file.getName());

  ChuffReader reader;
  if (!reader.openFile(file.getStream(), kVmfFileType, kVmfMajorVersion, kVmfMinorVersion)) return false;

  // Every file is read against the configured path; its own SP chunk then
  // says where the classes it names as external are.
  const std::string outerPath = getSearchPath();
  setSearchPath(mBaseSearchPath);
  bool read = false;
  {
    cSearchPathReader searchPath(reader, *this, kSearchPathLabel);
    cClassReader classReader(reader, *this, classes, name, table);
    cDefinedMethodReader methods(reader);
    cFieldReader fields(reader);
    try {
      read = reader.readAll();
    } catch (const nametableError&) {
      read = false;
    }
  }
  // Without this, a read started inside another would leave the outer one with the wrong
  // directories.
  setSearchPath(outerPath);
  return read;
}
