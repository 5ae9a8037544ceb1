#include "HoloFixture.h"

#include "construction/LogicalHoloBox.h"
#include "construction/VehicleBrick.h"
#include "construction/VehicleHoloBox.h"
#include "screens/HoloBoxCreators.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

using qvtest::BrickClasses;

const char* const kHover = "Brick: Vehicles/HoverL.vmf";
const char* const kWheel = "Brick: Vehicles/WheelM.vmf";

// A vehicle box "vehicleHB" for a user, on construction's own bricks, whose
// vehicles are copies of the grid classes (so their groups are "R0", "R1",
// ...).
struct VehicleBoxTest : qvtest::HoloTest {
  void SetUp() override {
    HoloTest::SetUp();
    vehicles = new VehicleHoloBox;
    vehicles->setName("vehicleHB");
    vehicles->setSize(7200.0f, 800.0f);
  }
  void TearDown() override {
    vehicles = nullptr;
    HoloTest::TearDown();
  }
  // Vehicles/<user>/<grid class>.vmf.
  std::string vehicle(int row, int column) {
    const std::string path = "Vehicles/" + user + "/" + BrickClasses::gridName(row, column) + ".vmf";
    BrickClasses::writeAs(gameFiles, BrickClasses::gridName(row, column), path);
    AssetTree::getInstance()->sweepDirectory("Vehicles/" + user);
    return path;
  }
  std::vector<std::vector<std::string>> shown() const {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : vehicles->getDisplayedBricks()) {
      rows.emplace_back();
      for (const auto& brick : row.second) rows.back().push_back(brick->getName());
    }
    return rows;
  }
  std::pair<int, int> at() {
    int column = 0;
    int row = 0;
    vehicles->getCursor().getCursor(column, row);
    return {column, row};
  }
  // The grid class as a vehicle compiled again, with a description.
  static std::string describedGridClass(int row, int column, const std::string& description) {
    const std::string name = BrickClasses::gridName(row, column);
    qvtest::ScriptFolder folder;
    return BrickClasses::compiled(folder, "Vehicles/" + name + ".ice",
                                  BrickClasses::vehicleSource(name, "R" + std::to_string(row),
                                                              "  function getDescription() as string\n"
                                                              "    getDescription = \"" + description +
                                                                  "\"\n  end function\n"));
  }
  RCPtr<VehicleHoloBox> vehicles;
  // A user of its own per test: the game-file index keeps what it swept.
  std::string user = "ada" + std::to_string(++sUsers);
  static int sUsers;
};

int VehicleBoxTest::sUsers = 0;

TEST_F(VehicleBoxTest, ChassisRowComesFirstAndAnEmptyNameBuildsOnlyIt) {
  queuedEvents();
  EXPECT_FALSE(vehicles->populateVehicles(""));
  ASSERT_EQ(vehicles->getRows().size(), 1);
  EXPECT_EQ(vehicles->getRows().getName(0), "Chassis");
  EXPECT_EQ(vehicles->getDisplayedBricks().size(), 0);
  EXPECT_TRUE(queuedEvents().empty()) << "the displayed rows did not change";
  EXPECT_TRUE(vehicles->populateVehicles("nobody"));
  EXPECT_EQ(shown(), (std::vector<std::vector<std::string>>{{kHover, kWheel}}));
  // The pick row hears of the new rows.
  const std::vector<Event> announced = queuedEvents();
  ASSERT_EQ(typeNames(announced), std::vector<std::string>{"ContentChange"});
  EXPECT_EQ(announced[0].sender, "vehicleHB");
  EXPECT_EQ(vehicles->getRows().at(0)[0]->getWidth(), 800.0f);
  // A chassis that does not load is left out.
  std::remove((gameFiles.path() + "/Vehicles/HoverL.vmf").c_str());
  VmCodeManager::getInstance().erase("HoverL");
  vehicles->populateVehicles("nobody");
  EXPECT_EQ(shown(), (std::vector<std::vector<std::string>>{{kWheel}}));
}

TEST_F(VehicleBoxTest, DeletingMovesTheSelectionToTheNeighbour) {
  const std::string a = vehicle(1, 0);
  const std::string b = vehicle(1, 1);
  const std::string c = vehicle(1, 2);
  const std::string only = vehicle(2, 0);
  ASSERT_TRUE(vehicles->populateVehicles(user));
  ASSERT_EQ(shown().size(), 3u);
  // Any but the last of a row: the column stays and shows the next.
  vehicles->select(0, 1, false);
  Event deleted(EvUserVehicleDeleted);
  vehicles->handleEvent(deleted);
  EXPECT_EQ(shown()[1], (std::vector<std::string>{"Brick: " + b, "Brick: " + c}));
  EXPECT_EQ(vehicles->getSelectedName(), "Brick: " + b);
  // The last of a longer row: its left neighbour.
  vehicles->select(1, 1, false);
  vehicles->handleEvent(deleted);
  EXPECT_EQ(vehicles->getSelectedName(), "Brick: " + b);
  // The only one of the last row: the first brick of the row before.
  vehicles->select(0, 2, false);
  vehicles->handleEvent(deleted);
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(at(), std::make_pair(0, 1));
  // The only one of a row with a row after it: the first of the next row.
  vehicle(0, 0);
  vehicles->populateVehicles(user);
  vehicles->select(-1, -1, false);
  vehicles->select(0, 1, false);
  vehicles->handleEvent(deleted);
  EXPECT_EQ(vehicles->getSelectedName(), "Brick: " + a);
  EXPECT_EQ(at(), std::make_pair(0, 1));
  // The chassis row never loses a brick.
  vehicles->select(1, 0, false);
  vehicles->handleEvent(deleted);
  EXPECT_EQ(shown()[0].size(), 2u);
}

TEST_F(VehicleBoxTest, RenamingDropsTheOldBrickAndOutOfRangeIsReported) {
  const std::string a = vehicle(1, 0);
  const std::string b = vehicle(1, 1);
  vehicles->populateVehicles(user);
  Event renamed(EvUserVehicleRenamed, "", "", 0, 0, 0, 0, 0.0f, a + ",Zed");
  vehicles->handleEvent(renamed);
  EXPECT_EQ(shown()[1], (std::vector<std::string>{"Brick: " + b}));
  qvtest::AssertRecorder asserts;
  vehicles->removeBrickAt(0, 5);
  vehicles->removeBrickAt(4, 1);
  EXPECT_TRUE(asserts.fired("oldZ < static_cast<int>(mDisplayedBricks.size())"));
  EXPECT_TRUE(asserts.fired("oldX < static_cast<int>(mDisplayedBricks[oldZ].size())"));
}

TEST_F(VehicleBoxTest, CompiledVehiclesReloadOrJoinTheirRow) {
  const std::string a = vehicle(1, 0);
  vehicles->populateVehicles(user);
  // The vehicle compiled again, now with a description: its brick reads it.
  const RCPtr<HoloBrick> brick = vehicles->findBrick("Brick: " + a);
  ASSERT_TRUE(brick);
  gameFiles.write(a, describedGridClass(1, 0, "Compiled again"));
  vehicles->vehicleCompiled(a);
  EXPECT_EQ(vehicles->findBrick("Brick: " + a), brick);
  EXPECT_EQ(static_cast<VehicleBrick&>(*brick).getDescription(), "Compiled again");
  const std::string fresh = vehicle(2, 0);
  vehicles->vehicleCompiled(fresh);
  EXPECT_EQ(vehicles->getRows().getName(2), "R2");
  EXPECT_EQ(shown().back(), (std::vector<std::string>{"Brick: " + fresh}));
  const std::string joins = vehicle(1, 1);
  vehicles->vehicleCompiled(joins);
  EXPECT_EQ(shown()[1].size(), 2u);
  // The notice through the tree is the vehicle screen's to hand on: the
  // box alone would add the vehicle a second time.
  Event compiled(EvVehicleCompiled, "", "", 0, 0, 0, 0, 0.0f, vehicle(2, 1));
  vehicles->handleEvent(compiled);
  EXPECT_EQ(shown().back().size(), 1u);
}

TEST_F(VehicleBoxTest, ScenarioChoiceAnnouncesTheVehicleUnderTheCursorAgain) {
  vehicles->populateVehicles("nobody");
  // The brick announces itself at once each time it is selected.
  qvtest::EventCollector announced;
  EventDispatcher::addHandler(&announced, EventDispatcher::kPriorityScreens);
  Event chosen(EvScenarioSelected);
  vehicles->handleEvent(chosen);
  EventDispatcher::removeHandler(&announced);
  const size_t selects = std::count_if(announced.events.begin(), announced.events.end(), [](const Event& event) {
    return event.type == EvMajorChange && event.sender == kHover;
  });
  EXPECT_EQ(selects, 2u);
  EXPECT_EQ(at(), std::make_pair(0, 0));
}

}  // namespace

namespace {

TEST(HoloBoxCreatorsTest, EachModeMakesItsKindAndPlacedBoxesAreFilled) {
  HoloBoxCreators creators;
  RCPtr<ConsoleComponent> vehicle(creators.createHolobox(LayoutHost::HoloBoxKind::Vehicle));
  RCPtr<ConsoleComponent> physical(creators.createHolobox(LayoutHost::HoloBoxKind::Physical));
  RCPtr<ConsoleComponent> logical(creators.createHolobox(LayoutHost::HoloBoxKind::Logical));
  EXPECT_NE(dynamic_cast<VehicleHoloBox*>(vehicle.get()), nullptr);
  EXPECT_NE(dynamic_cast<PhysicalHoloBox*>(physical.get()), nullptr);
  EXPECT_NE(dynamic_cast<LogicalHoloBox*>(logical.get()), nullptr);
  EventDispatcher::reset();
  vehicle->setName("vehicleHB");
  creators.populateHolobox(*vehicle);
  qvtest::EventCollector collector;
  EventDispatcher::addHandler(&collector, EventDispatcher::kPriorityScreens);
  while (EventDispatcher::processQueue()) {
  }
  EventDispatcher::removeHandler(&collector);
  ASSERT_EQ(collector.events.size(), 1u);
  EXPECT_EQ(collector.events[0].type, EvContentChange);
  EXPECT_EQ(collector.events[0].sender, "vehicleHB");
}

}  // namespace

namespace {

// Eleven compiled vehicle classes "Many00" to "Many10" on the chassis
// "HoverL", each answering a group of its own ("G00" ...), made once for
// the program.
const std::map<std::string, std::string>& manyGroupClasses() {
  static const std::map<std::string, std::string> classes = [] {
    std::map<std::string, std::string> made;
    qvtest::ScriptFolder folder;
    for (int n = 0; n <= 10; ++n) {
      const std::string name = std::string("Many") + (n < 10 ? "0" : "") + std::to_string(n);
      made[name] = BrickClasses::compiled(folder, "Components/Physical/" + name + ".ice",
                                          BrickClasses::vehicleSource(name, "G" + name.substr(4), ""));
    }
    return made;
  }();
  return classes;
}

TEST_F(VehicleBoxTest, ACompiledVehicleOfATwelfthRowIsLoggedWithItsRow) {
  // The chassis row and ten categories fill rows 0 to 10.
  const std::map<std::string, std::string>& classes = manyGroupClasses();
  const std::string last = "Vehicles/" + user + "/Many10.vmf";
  for (const auto& item : classes) {
    const std::string path = "Vehicles/" + user + "/" + item.first + ".vmf";
    if (path != last) gameFiles.write(path, item.second);
  }
  AssetTree::getInstance()->sweepDirectory("Vehicles/" + user);
  vehicles->populateVehicles(user);
  ASSERT_EQ(vehicles->getRows().size(), 11);
  gameFiles.write(last, classes.at("Many10"));
  AssetTree::getInstance()->sweepDirectory("Vehicles/" + user);
  qvtest::LogCapture log;
  vehicles->vehicleCompiled(last);
  EXPECT_EQ(vehicles->getRows().size(), 12);
  EXPECT_EQ(vehicles->getRows().getName(11), "G10");
  EXPECT_NE(log.text().find("VehicleHoloBox -- category = 'G10', row=11\n"), std::string::npos) << log.text();
  for (const auto& item : classes) {
    if (VmCodeManager::getInstance().getCode(item.first)) VmCodeManager::getInstance().erase(item.first);
  }
}

}  // namespace
