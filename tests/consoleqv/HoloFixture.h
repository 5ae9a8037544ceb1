#ifndef QV_TESTS_CONSOLEQV_HOLOFIXTURE_H
#define QV_TESTS_CONSOLEQV_HOLOFIXTURE_H

#include "BrickClasses.h"
#include "FakeBricks.h"
#include "FakeClock.h"
#include "GuiFixture.h"
#include "construction/PhysicalHoloBox.h"
#include "support/TestHome.h"
#include "system/SystemObject.h"
#include "util/RCPtr.h"
#include "vm/SystemClassRegistry.h"

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace qvtest {

// A physical holo box named "physHB" at GUI (400, 1000), 7200 by 800, filled
// from a factory of fake bricks, on the recording GL table and the fake
// clock. The game folder holds the brick classes, the vehicle bin's chassis
// among them.
struct HoloTest : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    BrickClasses::writeInto(gameFiles);
    // The game's shared classes, which the vehicles and chassis extend.
    EXPECT_EQ(::symlink((gameDir() + "/Include").c_str(), (gameFiles.path() + "/Include").c_str()), 0);
    mSavedProgramDirectory = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(gameFiles.path());
    AssetTree::getInstance()->sweepDirectory("Components/Physical");
    AssetTree::getInstance()->sweepDirectory("Vehicles");
    AssetTree::getInstance()->sweepDirectory("Include");
    mSavedRegistry = SystemClassRegistry::install(&SystemObject::getInstance());
    clock.at(100);
    box = new PhysicalHoloBox;
    box->setName("physHB");
    box->setPosition(math::Position(math::Point(400.0f, 0.0f, 1000.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    box->setSize(7200.0f, 800.0f);
    box->setAlpha(1.0f);
  }
  void TearDown() override {
    box = nullptr;
    BrickClasses::forget();
    SystemClassRegistry::install(mSavedRegistry);
    AssetTree::getInstance()->setProgramDirectory(mSavedProgramDirectory);
    GuiTest::TearDown();
  }

  // Class files answering the groups, in the given order of names.
  static std::set<std::string> files(const std::vector<std::string>& names) {
    std::set<std::string> paths;
    for (const std::string& name : names) paths.insert(BrickClasses::classFile(name));
    return paths;
  }

  // Rows of the given lengths, every brick of its own class, groups "R0",
  // "R1", ... so that the rows keep this order.
  void fill(const std::vector<int>& lengths) {
    std::vector<std::string> names;
    for (size_t row = 0; row < lengths.size(); ++row) {
      for (int column = 0; column < lengths[row]; ++column) {
        names.push_back(BrickClasses::gridName(static_cast<int>(row), column));
      }
    }
    box->populateBricks("", files(names), physical);
    box->setAlpha(1.0f);
  }

  FakeBrick& brick(int column, int row) {
    return static_cast<FakeBrick&>(*box->getDisplayedBricks().at(row)[static_cast<size_t>(column)]);
  }
  std::pair<int, int> cursor() {
    int column = 0;
    int row = 0;
    box->getCursor().getCursor(column, row);
    return {column, row};
  }
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (auto it = box->rowsBegin(); it != box->rowsEnd(); ++it) names.push_back(it.getName());
    return names;
  }

  GameFileFolder gameFiles;
  std::string mSavedProgramDirectory;
  SystemClassRegistry* mSavedRegistry = nullptr;
  FakeMoverClock clock;
  FakeBrickFactory physical{HoloBrick::Kind::Physical};
  RCPtr<PhysicalHoloBox> box;
};

}  // namespace qvtest

#endif
