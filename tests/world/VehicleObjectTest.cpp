/*
 * Tests vehicles in two settings: alone, where the chassis, its dimensions and the kinematics are
 * called directly, and in an arena of the world, where vehicles are loaded from the rover class
 * and stepped frame by frame. The arena tests fill in the registry's plan before loading, since
 * the rover takes its chassis and components from it, and the plan also records the components'
 * deaths. Frame loops advance a test clock by a fixed amount before each world step, so that a run
 * does not depend on real time.
 */
#include "VehicleTest.h"

#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "support/WorldFrame.h"
#include "graphics/Parser.h"
#include "world/Chassis.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Treads.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string>
#include <vector>

namespace {

using VehicleObject = worldtest::WorldTest;

TEST_F(VehicleObject, ANewVehicleIsAHovercraftOfDefaultSize) {
  Vehicle vehicle;
  const Chassis* chassis = vehicle.getChassis();
  ASSERT_NE(dynamic_cast<const Hovercraft*>(chassis), nullptr);
  EXPECT_EQ(chassis->getParent(), &vehicle);
  EXPECT_FLOAT_EQ(chassis->getWheelBase(), 0.3f);
  EXPECT_FLOAT_EQ(chassis->getLength(), 0.4f);
  EXPECT_FLOAT_EQ(chassis->getThirdDimension(), 0.2f);
  EXPECT_TRUE(vehicle.getChassisObject().isNull()) << "the placeholder machine has no chassis";

  qvtest::LogCapture log("e");
  // An unknown kind is reported through an assertion, and the vehicle still has a hovercraft
  // chassis afterwards.
  vehicle.setChassis(5);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Vehicle::setChassis: 0 == \"Vehicle::setChassis(bad chassis type)\""}));
  EXPECT_NE(dynamic_cast<Hovercraft*>(vehicle.getChassis()), nullptr);
}

TEST_F(VehicleObject, WheelBaseAndLengthSurviveANewChassisKind) {
  Vehicle vehicle;
  // All three values differ from the defaults of 0.3, 0.4 and 0.2, so it shows which ones are
  // carried over. Wheel base and length are; the third dimension falls back to 0.2.
  vehicle.getChassis()->setWheelBase(1.2f);
  vehicle.getChassis()->setLength(2.5f);
  vehicle.getChassis()->setThirdDimension(0.7f);
  vehicle.setChassis(Vehicle::kFourWheeled);
  ASSERT_NE(dynamic_cast<FourWheel*>(vehicle.getChassis()), nullptr);
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getWheelBase(), 1.2f);
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getLength(), 2.5f);
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getThirdDimension(), 0.2f);
  vehicle.setChassis(Vehicle::kTreaded);
  EXPECT_NE(dynamic_cast<Treads*>(vehicle.getChassis()), nullptr);
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getLength(), 2.5f);

  // The source is treaded and 2.5 long by now, so a hovercraft of length 0.4 proves that the clone
  // takes nothing from its chassis. The parent must be the clone, not the source.
  std::unique_ptr<Visible> copy(vehicle.clone());
  const Chassis* fresh = dynamic_cast<Vehicle&>(*copy).getChassis();
  EXPECT_NE(dynamic_cast<const Hovercraft*>(fresh), nullptr) << "a clone starts as a new vehicle does";
  EXPECT_FLOAT_EQ(fresh->getLength(), 0.4f);
  EXPECT_EQ(fresh->getParent(), copy.get());
}

TEST_F(VehicleObject, FlatDimensionsAreReportedAndStored) {
  Vehicle vehicle;
  qvtest::LogCapture log("e");
  // Both setters require a value above zero, but the check only reports: the value is stored all
  // the same.
  vehicle.getChassis()->setWheelBase(0.0f);
  vehicle.getChassis()->setLength(-1.0f);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Chassis::setWheelBase: newWheelBase > 0", "Chassis::setLength: newLength > 0"}));
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getWheelBase(), 0.0f);
  EXPECT_FLOAT_EQ(vehicle.getChassis()->getLength(), -1.0f);
}

TEST_F(VehicleObject, AChassisThatMovesTheVehicleItselfSkipsTheIntegration) {
  // A torque turns a vehicle the kinematics integrate; the wheeled chassis
  // sets the yaw rate itself and leaves a still vehicle unturned.
  Vehicle vehicle;
  vehicle.setChassis(Vehicle::kFourWheeled);
  vehicle.getKinematics().addTorque(math::Vector::UP, 5.0f);
  vehicle.updateKinematics(0.1);
  EXPECT_FLOAT_EQ(vehicle.getKinematics().getVRotational(), 0.0f);
  // The step's time is recorded in the kinematics even though the torque was not integrated.
  EXPECT_DOUBLE_EQ(vehicle.getKinematics().getTickTime(), 0.1);

  Vehicle contact;
  contact.setChassis(Vehicle::kFourWheeled);
  // Contact is the only difference from the vehicle above, so it alone switches the integration
  // back on.
  contact.setInContact(true);
  contact.getKinematics().addTorque(math::Vector::UP, 5.0f);
  contact.updateKinematics(0.1);
  EXPECT_GT(contact.getKinematics().getVRotational(), 0.0f) << "in contact the kinematics integrate";
}

TEST_F(VehicleObject, AHovercraftsYawDragSlowsItsSpinAndNeverReversesIt) {
  // The light hovercraft's hull (half extents 0.6 by 0.4, height 0.2, drag
  // 1.5) through one step of 1/20 s with no other torque.
  for (float rate : {0.1f, 1.0f, 5.0f, 11.0f, 12.0f, 13.0f, 20.0f, 50.0f, 125.0f, 300.0f, 1000.0f}) {
    // A drag that grows with the rate can take off more spin in a fixed step than there is, which
    // would turn the vehicle the other way. That is why the rates reach from 0.1 up to 1000, each
    // in both directions.
    for (float sign : {1.0f, -1.0f}) {
      SCOPED_TRACE(rate * sign);
      Vehicle vehicle;
      Hovercraft& hover = dynamic_cast<Hovercraft&>(*vehicle.getChassis());
      hover.setLength(0.6f);
      hover.setWheelBase(0.4f);
      hover.setThirdDimension(0.2f);
      hover.setDragConstant(1.5f);
      Kinematics& k = vehicle.getKinematics();
      k.setVRotational(rate * sign);
      k.commit();
      vehicle.updateKinematics(0.05);
      const float after = k.getVRotational();
      // Multiplying by the sign lets one check serve both directions. Zero is allowed, so drag may
      // stop the spin but not push past it.
      EXPECT_GE(after * sign, 0.0f) << "the spin reversed: " << after;
      EXPECT_LT(std::fabs(after), rate) << "the spin did not slow";
    }
  }
}

// Vehicles of the world's own arena.
class VehicleLife : public worldtest::VehicleTest {
protected:
  void TearDown() override {
    // The world holds the arena these tests load, so it is freed before the base fixture is taken
    // down.
    World::Free();
    VehicleTest::TearDown();
  }
};

TEST_F(VehicleLife, ADyingVehicleTellsItsComponentsInOrderAndLeavesItsTeam) {
  ASSERT_NE(World::getInstance()->loadArena(kBareScenario), 0);
  Arena& arena = *World::getInstance()->getArena();
  const ObjectID id = arena.loadVehicle(kRover, 3, 0);
  ASSERT_NE(id, 0);
  EXPECT_EQ(arena.getTeam(id), 3);
  EXPECT_TRUE(DeleteObject(id));
  const auto& deaths = plan().deaths;
  // Three deaths for the three guns that the fixture's settings ask for. They must come as
  // components 1, 2, 3, each while the vehicle still has its chassis and its machine.
  ASSERT_EQ(deaths.size(), 3u);
  for (size_t i = 0; i < deaths.size(); ++i) {
    EXPECT_EQ(deaths[i].component, static_cast<int>(i) + 1);
    EXPECT_TRUE(deaths[i].chassisPresent);
    EXPECT_TRUE(deaths[i].machinePresent);
  }
  // Team 0 is the answer for an ID that is in no team, which is why the vehicle was loaded into
  // team 3.
  EXPECT_EQ(arena.getTeam(id), 0);
}

TEST_F(VehicleLife, AVehicleCanOutliveItsArena) {
  World& world = *World::getInstance();
  const ObjectID arenaID = world.loadArena(kBareScenario);
  const ObjectID id = world.getArena()->loadVehicle(kRover, 1, 0);
  ASSERT_NE(id, 0);
  // The arena goes first, so the vehicle's own deletion has to manage without one and still tell
  // its three components.
  EXPECT_TRUE(DeleteObject(arenaID));
  EXPECT_EQ(world.getArena(), nullptr);
  EXPECT_TRUE(DeleteObject(id));
  EXPECT_EQ(plan().deaths.size(), 3u);
}

TEST_F(VehicleLife, AWheeledVehicleDrivesThroughTheWorldStep) {
  Parser::addTestModel(worldtest::roomFile("AA"), worldtest::roomModel("AA", 0, 0, 100, 100));
  TestClock clock;
  World& world = *World::getInstance();
  ASSERT_NE(world.loadArena("Tests/OneRoomScenario.vmf"), 0);
  // Chassis and settings must be in the plan before loadVehicle, which runs the script that reads
  // them.
  plan().chassisName = "WheelTest";
  plan().settings["work"] = 2;
  Vehicle& vehicle = *vehicleOf(world.getArena()->loadVehicle(kRover, 1, 0));
  vehicle.setPosition(math::Position(math::Point(50, 50, 0), math::Vector::FORWARD, math::Vector::UP));
  VirtualMachine& vm = *vehicle.getVM();
  VmData& main = vm.getMainObject();
  // The handler is put together from the machine, its main object and the "update" method, so that
  // updateVMs has something to run each frame.
  vehicle.addUpdateHandler(VmData(vm, main, main.getClass()->findMethod("update")));
  FourWheel& wheels = dynamic_cast<FourWheel&>(*vehicle.getChassis());
  wheels.setMaxAcceleration(10.0f);
  wheels.setThrottle(100.0f);
  // The stages of a world step are called one by one. Motion is projected before the matrices and
  // boxes are made, so collision tests the new places, and the kinematics are finalized only after
  // collisions are dealt with.
  for (int frame = 0; frame < 32; ++frame) {
    clock.ticks += 16;
    world.updateVMs();
    world.projectMotion();
    world.genVisibleMatrices();
    world.genVisibleBoxes();
    world.collideObjects();
    world.deleteDeadObjects();
    world.finalizeKinematics();
    world.physicsTick();
  }
  const math::Point& at = vehicle.getKinematics().getPosition().point();
  // The vehicle starts at x = 50 and must gain more than half a unit in 32 frames without drifting
  // sideways.
  EXPECT_GT(at.x, 50.5f) << "driven forward";
  EXPECT_NEAR(at.y, 50.0f, 0.01f);
  const int total = main[main.getClass()->findField("total")].getPayload();
  EXPECT_GT(total, 0) << "the update handler ran";
  EXPECT_EQ(total % 7, 0) << "two rounds a run";
  // Nothing here moves the gun itself, so its x can only have grown by following the vehicle.
  const ObjectID gun = vehicle.getComponentVisibleID(vehicle.getComponents().front());
  EXPECT_GT(GetVisible(gun)->getPosition().point().x, 50.5f) << "the mounted guns ride along";
}

TEST_F(VehicleLife, ARoomOfFourEdgesHoldsAVehicleWithoutTouchingIt) {
  // The room's outline is one quad: four edges, as many as a box has.
  Parser::addTestModel(worldtest::roomFile("AA"), worldtest::roomModel("AA", 0, 0, 100, 100));
  TestClock clock;
  World& world = *World::getInstance();
  ASSERT_NE(world.loadArena("Tests/OneRoomScenario.vmf"), 0);
  // This replaces the whole settings map, not just one entry, and leaves a rover without guns.
  plan().settings = {{"guns", 0}};
  Vehicle& vehicle = *vehicleOf(world.getArena()->loadVehicle(kRover, 1, 0));
  const math::Point spot(50, 50, 0);
  vehicle.setPosition(math::Position(spot, math::Vector::FORWARD, math::Vector::UP));
  qvtest::LogCapture log("p");
  for (int frame = 0; frame < 10 * 32; ++frame) {
    clock.ticks += 16;
    qvtest::runWorldFrame(world);
    // Asserting inside the loop stops at the first frame with a hit, so the message names where it
    // began.
    ASSERT_EQ(vehicle.getContactCounter(), 0) << "an arena hit in frame " << frame;
  }
  // Exact equality is meant: over 320 frames the vehicle must not shift at all.
  EXPECT_EQ(vehicle.getKinematics().getPosition().point(), spot);
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

// The lines of the log that tell of a state gone to not-a-number.
std::vector<std::string> brokenStates(const qvtest::LogCapture& log) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    // Searching backwards from position 0 can only match at the start, so the first test is for a
    // prefix; the second word may stand anywhere in the line.
    if (line.rfind("kinematics ", 0) == 0 || line.find("kablooie") != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST_F(VehicleLife, TwoDeeplyOverlappedHovercraftPartAndSettleWithoutBreaking) {
  Parser::addTestModel(worldtest::roomFile("AA"), worldtest::roomModel("AA", 0, 0, 100, 100));
  TestClock clock;
  World& world = *World::getInstance();
  ASSERT_NE(world.loadArena("Tests/OneRoomScenario.vmf"), 0);
  plan().settings = {{"guns", 0}};
  Vehicle& a = *vehicleOf(world.getArena()->loadVehicle(kRover, 1, 0));
  Vehicle& b = *vehicleOf(world.getArena()->loadVehicle(kRover, 1, 1));
  // Hulls 5 by 2.4, their centres half a unit apart.
  a.setPosition(math::Position(math::Point(50, 50, 0), math::Vector::FORWARD, math::Vector::UP));
  // With hulls of 5 by 2.4 and centres 0.5 and 0.3 apart, the overlap is 4.5 by 2.1, nearly the
  // whole hull.
  b.setPosition(math::Position(math::Point(50.5f, 50.3f, 0), math::Vector::FORWARD, math::Vector::UP));
  qvtest::LogCapture log("e");
  for (int frame = 0; frame < 2 * 32; ++frame) {
    clock.ticks += 16;
    qvtest::runWorldFrame(world);
  }
  // Broken states are checked before the log as a whole, so a failure shows first whether a number
  // went bad; the next check then allows no error line of any kind.
  EXPECT_EQ(brokenStates(log), std::vector<std::string>{});
  EXPECT_TRUE(log.lines().empty()) << "given up on:\n" << log.text();
  for (Vehicle* vehicle : {&a, &b}) {
    // After 64 frames the two must be apart, nearly without spin and still within the room; being
    // flung out through a wall would also end the contact.
    EXPECT_EQ(vehicle->getContactCounter(), 0);
    EXPECT_LT(std::fabs(vehicle->getKinematics().getVRotational()), 1.0f) << "still spinning";
    EXPECT_TRUE(world.getArena()->isInsideArena(vehicle->getPosition().point()));
  }
}

}  // namespace
