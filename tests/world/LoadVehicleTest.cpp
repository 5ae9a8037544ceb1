/*
 * Loads vehicles into an arena and checks what a successful load builds and what a refused one
 * leaves behind. plan() sets what the vehicle's scripts answer, such as chassis class and guns,
 * and host sets what the scenario allows; both must be set before Arena::loadVehicle(), which
 * returns the new object's ID or 0. Refusals are judged by the log, the arena's load flag, the
 * team totals, the pool count and the deaths the components were told of. The last test instead
 * puts loaded vehicles between walls to see how collision handling gives up.
 */
#include "VehicleTest.h"

#include "support/LogCapture.h"
#include "vm/VirtualMachine.h"
#include "world/Chassis.h"
#include "world/CollisionManager.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/MachineOwner.h"
#include "world/MovingVisibleCollider.h"
#include "world/ParentedVisible.h"
#include "world/Treads.h"
#include "world/VehicleRefusal.h"
#include "world/VehicleVM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LoadVehicle = worldtest::VehicleTest;

// Makes each entry a std::string, so that two literals in braces cannot be taken for an iterator
// range.
std::string line(const std::string& text) { return text; }

TEST_F(LoadVehicle, AVehicleTakesItsChassisModelAndComponentsFromItsClasses) {
  Arena& arena = buildArena(kBareScenario);
  qvtest::LogCapture log("ew");
  const ObjectID id = arena.loadVehicle(kRover, 1, 3);
  ASSERT_NE(id, 0) << log.text();
  EXPECT_TRUE(log.lines().empty()) << log.text();
  EXPECT_TRUE(arena.getLoadSucceeded());
  // The vehicle is entered under one ID in three sets of the pool: visible, moving and thinking
  // objects.
  EXPECT_EQ(ObjectPool::visibles().ids.count(id), 1u);
  EXPECT_EQ(ObjectPool::movings().ids.count(id), 1u);
  EXPECT_EQ(ObjectPool::thinkings().ids.count(id), 1u);
  Vehicle& vehicle = *vehicleOf(id);
  // The cast is to a reference, so a machine of another type throws instead of giving null.
  VehicleVM& vm = dynamic_cast<VehicleVM&>(*vehicle.getVM());
  EXPECT_EQ(MachineOwner::idOf(vm), id);
  EXPECT_EQ(vm.getChassisName(), "models/test-hover.cob");

  const Hovercraft* hover = dynamic_cast<const Hovercraft*>(vehicle.getChassis());
  ASSERT_NE(hover, nullptr);
  EXPECT_FLOAT_EQ(hover->getLength(), 2.5f) << "half extent along x";
  EXPECT_FLOAT_EQ(hover->getWheelBase(), 1.2f) << "half extent along y";
  EXPECT_FLOAT_EQ(hover->getDragConstant(), 2.5f);
  EXPECT_FLOAT_EQ(vehicle.getMaxHitPoints(), 25.0f);
  EXPECT_FLOAT_EQ(vehicle.getHitPoints(), 25.0f);
  EXPECT_FLOAT_EQ(vehicle.getWeight(), 2.0f);

  EXPECT_EQ(vehicle.getComponents().size(), 3u);
  // Both bases have a getTotalWeight(), so the call names the one it means: the holder's is the
  // components alone, 1.5, while Moving's adds the vehicle's own 2.0 and gives 3.5.
  EXPECT_FLOAT_EQ(vehicle.ComponentHolder::getTotalWeight(), 1.5f);
  EXPECT_FLOAT_EQ(vehicle.getAddedWeight(), 1.5f) << "the components weigh in the physics";
  EXPECT_FLOAT_EQ(vehicle.Moving::getTotalWeight(), 3.5f);
  EXPECT_EQ(arena.getTeam(id), 1);
  // Team totals are in script units, a thousand times the physics weight: 1500 here is the 1.5
  // above.
  EXPECT_EQ(arena.teamWeight(1), 1500);
  EXPECT_EQ(arena.teamPoints(1), 12);
  // The rover places gun i with facing i: 1 'w' (+Y), 2 's' (-X), 3 'e' (-Y).
  const math::Vector facings[] = {math::Vector(0, 1, 0), math::Vector(-1, 0, 0), math::Vector(0, -1, 0)};
  for (size_t i = 0; i < 3; ++i) {
    // Each gun is shown by a pool object of its own, whose offset from the vehicle carries the
    // facing.
    const ObjectID shown = vehicle.getComponentVisibleID(vehicle.getComponents()[i]);
    ASSERT_NE(shown, 0);
    const ParentedVisible& mount = dynamic_cast<const ParentedVisible&>(*ObjectPool::find(shown));
    EXPECT_EQ(mount.getLocalOffset().forward(), facings[i]) << i;
  }
  EXPECT_EQ(ObjectPool::count(), 5u) << "arena, vehicle, three mounted guns";

  // Reads the script object's field directly: the class gives the field's index and the payload is
  // the stored integer.
  const VmData& chassis = vm.getChassisObject();
  EXPECT_EQ(chassis[chassis.getClass()->findField("parentID")].getPayload(), id) << "setParentObjectID";
}

TEST_F(LoadVehicle, MissingChassisPropertiesFallBackToTheirDefaults) {
  struct Case {
    const char* chassis;
    float hitPoints;
    float weight;
    std::vector<std::string> lines;
  };
  // The lines stand in the order the properties are asked for: damage capacity, weight, drag
  // constant. A missing capacity or weight logs two lines, one from the machine and one from the
  // arena with the default; a missing drag constant logs only the first. The default weight of
  // 1000 shows up as 1.0 in the physics.
  const Case cases[] = {
      {"WheelTest", 10.0f, 1.5f,
       {line("VehicleVM(Rover)::getChassisProperty(getDamageCapacity): can't call method on chassis WheelTest."),
        line("Arena::loadVehicle(Tests/Rover.vmf): can't call WheelTest.getDamageCapacity(), using default of "
             "10.000000.")}},
      {"TreadTest", 30.0f, 1.0f,
       {line("VehicleVM(Rover)::getChassisProperty(getChassisWeight): can't call method on chassis TreadTest."),
        line("Arena::loadVehicle(Tests/Rover.vmf): can't call TreadTest.getChassisWeight(), using default of 1000.")}},
      {"PlainHoverTest", 10.0f, 1.0f,
       {line("VehicleVM(Rover)::getChassisProperty(getDamageCapacity): can't call method on chassis PlainHoverTest."),
        line("Arena::loadVehicle(Tests/Rover.vmf): can't call PlainHoverTest.getDamageCapacity(), using default of "
             "10.000000."),
        line("VehicleVM(Rover)::getChassisProperty(getChassisWeight): can't call method on chassis PlainHoverTest."),
        line("Arena::loadVehicle(Tests/Rover.vmf): can't call PlainHoverTest.getChassisWeight(), using default of "
             "1000."),
        line("VehicleVM(Rover)::getChassisProperty(getDragConstant): can't call method on chassis PlainHoverTest.")}},
  };
  Arena& arena = buildArena(kBareScenario);
  for (const Case& c : cases) {
    plan().chassisName = c.chassis;
    qvtest::LogCapture log("e");
    const ObjectID id = arena.loadVehicle(kRover, 1, 0);
    ASSERT_NE(id, 0) << c.chassis << log.text();
    EXPECT_EQ(log.lines(), c.lines) << c.chassis;
    EXPECT_FLOAT_EQ(vehicleOf(id)->getHitPoints(), c.hitPoints) << c.chassis;
    EXPECT_FLOAT_EQ(vehicleOf(id)->getWeight(), c.weight) << c.chassis;
  }
  // The vehicles share one arena and each takes four IDs, its own and one for each of its three
  // guns, so they are 2, 6 and 10. Changing the number of guns shifts these IDs.
  EXPECT_NE(dynamic_cast<FourWheel*>(vehicleOf(2)->getChassis()), nullptr);
  EXPECT_NE(dynamic_cast<Treads*>(vehicleOf(6)->getChassis()), nullptr);
  const Hovercraft* plain = dynamic_cast<const Hovercraft*>(vehicleOf(10)->getChassis());
  ASSERT_NE(plain, nullptr);
  // The default for the drag constant, which no log line mentions.
  EXPECT_FLOAT_EQ(plain->getDragConstant(), 1.0f);
}

TEST_F(LoadVehicle, ARefusedVehicleLeavesNothingBehind) {
  // setting names the plan switch to turn on for the row, or is empty for none. expected need only
  // occur somewhere in the log, so a refusal that logs two messages takes two rows.
  struct Case {
    const char* what;
    const char* path;
    const char* chassis;
    const char* setting;
    std::string expected;
  };
  const std::string rover = "Arena::loadVehicle(Tests/Rover.vmf): ";
  const Case cases[] = {
      {"no such file", "Tests/Missing.vmf", "HoverTest", "", "Arena::loadVehicle(Tests/Missing.vmf): can't load vehicle!"},
      {"no such chassis class", kRover, "Nowhere", "", "can't load vehicle!"},
      {"unauthorized chassis", kRover, "WheelTest", "", rover + "can't use chassis WheelTest for this scenario"},
      {"type in other case", kRover, "LowerCaseTest", "",
       rover + "chassis LowerCaseTest returned invalid chassis type hovercraftchassis"},
      {"no type", kRover, "NoTypeTest", "", rover + "can't call NoTypeTest.getChassisType()"},
      {"components refused", kRover, "HoverTest", "refuse", rover + "can't load components; vehicle not loaded."},
      {"gun not placed", kRover, "HoverTest", "unplaced", "Vehicle Rover: physical component TestGun not placed"},
      {"gun not placed", kRover, "HoverTest", "unplaced",
       rover + "not all physical components have been placed, can't load vehicle"},
  };
  Arena& arena = buildArena(kBareScenario);
  // Stays set for the whole loop, but only the row that uses WheelTest runs into it.
  host.refusedClass = "WheelTest";
  for (const Case& c : cases) {
    plan().chassisName = c.chassis;
    // Both switches are written in each round, so that one row's setting does not carry over into
    // the next. The std::string makes == compare the text and not the pointers.
    plan().settings["refuse"] = std::string(c.setting) == "refuse";
    plan().settings["unplaced"] = std::string(c.setting) == "unplaced";
    // Each refusal clears the flag, so it has to be raised again for the next row to prove
    // anything.
    arena.setLoadSucceeded(true);
    qvtest::LogCapture log("e");
    EXPECT_EQ(arena.loadVehicle(c.path, 1, 0), 0) << c.what;
    EXPECT_TRUE(log.contains(c.expected)) << c.what << "\n" << log.text();
    EXPECT_FALSE(arena.getLoadSucceeded()) << c.what;
    EXPECT_EQ(arena.teamWeight(1), 0) << c.what;
    EXPECT_EQ(ObjectPool::count(), 1u) << c.what << ": only the arena is left";
    // Rows without a setting fail before any component has to be told of its end. The rows with
    // one fail once the three guns exist, and each of them must hear of it.
    const size_t told = std::string(c.setting).empty() ? 0u : 3u;
    EXPECT_EQ(plan().deaths.size(), told) << c.what << ": the components it had heard of its end";
    // The list grows across loads; without this the next row would count these deaths too.
    plan().deaths.clear();
  }
  // Nothing at all is said for an empty path.
  qvtest::LogCapture log("ew");
  arena.setLoadSucceeded(true);
  EXPECT_EQ(arena.loadVehicle("", 1, 0), 0);
  EXPECT_FALSE(arena.getLoadSucceeded());
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

// A vehicle whose chassis model cannot be read is refused, and the reason
// the model loader gave is kept for the player; the next load starts with
// no reason.
TEST_F(LoadVehicle, AChassisModelThatCannotBeReadRefusesTheVehicleWithTheLoadersReason) {
  Arena& arena = buildArena(kBareScenario);
  // Takes away all test models and puts back only the gun's, so the chassis model is the one that
  // cannot be read.
  Parser::clearTestModels();
  Parser::addTestModel(kGunModel, qvtest::boxModel("gun", 0.05f, 0.05f, 0.05f));
  qvtest::LogCapture log("e");
  EXPECT_EQ(arena.loadVehicle(kRover, 1, 0), 0);
  EXPECT_TRUE(log.contains("Arena::loadVehicle(Tests/Rover.vmf): the chassis model models/test-hover.cob cannot be "
                           "read; vehicle not loaded."))
      << log.text();
  // The kept reason is the model loader's own message, not the arena's log line checked above.
  EXPECT_NE(lastVehicleRefusal().find("MISSING ASSET?: 'models/test-hover.cob' Not a valid file name."),
            std::string::npos)
      << lastVehicleRefusal();
  EXPECT_FALSE(arena.getLoadSucceeded());
  EXPECT_EQ(ObjectPool::count(), 1u) << "only the arena is left";

  // With the model back, the same call succeeds, which also empties the kept reason.
  Parser::addTestModel("models/test-hover.cob", qvtest::boxModel("hover", 2.5f, 1.2f, 0.3f));
  EXPECT_NE(arena.loadVehicle(kRover, 1, 0), 0);
  EXPECT_EQ(lastVehicleRefusal(), "");
}

TEST_F(LoadVehicle, TheVehicleThatTakesItsTeamOverTheWeightLimitIsRefused) {
  Arena& arena = buildArena(kBareScenario);
  host.weightLimit = 5000;
  // A limit of 0 means no limit, so only the weight can refuse a vehicle here.
  host.pointLimit = 0;
  // One gun of 2500 each: the team goes to 2500, then to exactly 5000, and a third vehicle would
  // make it 7500.
  plan().settings = {{"guns", 1}, {"gunWeight", 2500}, {"gunPoints", 1}};
  const ObjectID first = arena.loadVehicle(kRover, 1, 0);
  const ObjectID second = arena.loadVehicle(kRover, 1, 1);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0) << "a team exactly at its limit is accepted";
  EXPECT_EQ(arena.teamWeight(1), 5000);
  // Taken after two successful loads, so the count after the refusal shows that the third
  // vehicle's objects have all gone.
  const size_t before = ObjectPool::count();
  qvtest::LogCapture log("e");
  EXPECT_EQ(arena.loadVehicle(kRover, 1, 2), 0);
  EXPECT_TRUE(log.contains("Arena::loadVehicle(Tests/Rover.vmf): team 1's total component weight 7500 now exceeds "
                           "scenario weight limit 5000"))
      << log.text();
  EXPECT_FALSE(arena.getLoadSucceeded());
  // The message names 7500, but the refused vehicle's share is taken off again.
  EXPECT_EQ(arena.teamWeight(1), 5000);
  EXPECT_EQ(ObjectPool::count(), before) << "the refused vehicle and its gun are gone";
  EXPECT_EQ(plan().deaths.size(), 1u) << "its gun heard of it";

  // Other teams have limits of their own; the vehicles before stay.
  EXPECT_NE(arena.loadVehicle(kRover, 2, 0), 0);
  EXPECT_NE(arena.loadVehicle(kRover, 2, 1), 0);
  EXPECT_EQ(arena.teamWeight(2), 5000);
  EXPECT_NE(vehicleOf(first), nullptr);
  // No limits: nothing is refused.
  host.weightLimit = 0;
  // The same load that was refused above now passes and brings the team to 5000 + 2500 = 7500.
  EXPECT_NE(arena.loadVehicle(kRover, 1, 2), 0);
  EXPECT_EQ(arena.teamWeight(1), 7500);
}

TEST_F(LoadVehicle, PointsAreCheckedAfterWeight) {
  Arena& arena = buildArena(kBareScenario);
  // Each vehicle brings 2 x 10 = 20 points and 2 x 1000 = 2000 in weight. A second one makes 40
  // points, over the limit of 30.
  plan().settings = {{"guns", 2}, {"gunWeight", 1000}, {"gunPoints", 10}};
  host.weightLimit = 0;
  host.pointLimit = 30;
  ASSERT_NE(arena.loadVehicle(kRover, 1, 0), 0);
  qvtest::LogCapture log("e");
  EXPECT_EQ(arena.loadVehicle(kRover, 1, 1), 0);
  EXPECT_TRUE(log.contains(
      "Arena::loadVehicle(Tests/Rover.vmf): team 1's total component points 40 now exceed scenario points limit 30"))
      << log.text();
  // Back at the first vehicle's 20, so the next attempt again reaches 40 and breaks the points
  // limit as well as the weight limit.
  EXPECT_EQ(arena.teamPoints(1), 20);
  // Both limits broken: only the weight is reported.
  host.weightLimit = 3000;
  // Needed because the earlier refusal's message contains "points", which the last check must not
  // find.
  log.clear();
  EXPECT_EQ(arena.loadVehicle(kRover, 1, 1), 0);
  EXPECT_TRUE(log.contains("total component weight 4000 now exceeds scenario weight limit 3000")) << log.text();
  EXPECT_FALSE(log.contains("points")) << log.text();
}

TEST_F(LoadVehicle, TheScenarioLoadsItsVehiclesThroughItsSystemObject) {
  Arena& arena = buildArena("Tests/VehicleScenario.vmf");
  EXPECT_TRUE(arena.loadComponents());
  // A reference to the scenario's own object, so reading the field through it after the second
  // load sees the new value.
  VmData& main = arena.getVM()->getMainObject();
  const ObjectID id = main[main.getClass()->findField("vehicle")].getPayload();
  ASSERT_NE(vehicleOf(id), nullptr);
  EXPECT_EQ(arena.getTeam(id), 2);
  // One refused vehicle fails the whole load, whatever the scenario answers.
  plan().chassisName = "Nowhere";
  // The flag that loadVehicle() clears decides the outcome, and the scenario's field receives the
  // 0 it returned.
  EXPECT_FALSE(arena.loadComponents());
  EXPECT_EQ(main[main.getClass()->findField("vehicle")].getPayload(), 0);
}

// Pinched between two long walls that overlap each other (the shortest way
// out of one is into the other, and back), a vehicle cannot be separated.
TEST_F(LoadVehicle, AVehicleThatCannotBeSeparatedGoesBackToWhereItWasPlacedWhenItWasFreeThere) {
  Arena& arena = buildArena(kBareScenario);
  // Without guns, the chassis is all there is of the vehicle.
  plan().settings = {{"guns", 0}};
  // Each wall as (centre x, half width); both reach from y = -15 to 25.
  for (const math::Vector wallAt : {math::Vector(2.5f, 3.0f, 0), math::Vector(12.0f, 6.0f, 0)}) {
    Visible* wall = new Visible;
    math::Box box;
    // The walls fill x from -0.5 to 5.5 and from 6 to 18. The vehicle is 5 long and at x = 5 spans
    // 2.5 to 7.5, so it reaches into both: leaving the first takes it to x = 8, deep in the
    // second, and leaving the second takes it to 3.5, back in the first.
    box.halfExtent[0] = wallAt.y;
    box.halfExtent[1] = 20.0f;
    box.halfExtent[2] = 3.0f;
    box.radius = box.computeRadius();
    wall->addColBox(box, nullptr);
    wall->setPosition(math::Position(math::Point(wallAt.x, 5.0f, 0), math::Vector::FORWARD, math::Vector::UP));
    ASSERT_NE(RegisterVisible(wall), 0);
    // Follows setPosition(), so that the wall's area lies where the wall now stands.
    wall->updateCollisionArea();
  }
  const math::Point pinched(5.0f, 5.0f, 0.0f);
  const auto collide = [](Vehicle& vehicle) {
    qvtest::LogCapture log("e");
    MovingVisibleCollider movers;
    movers(vehicle.getID(), &vehicle);
    // The limit is 50, and the collision that goes past it makes the count 51 and ends the
    // attempts.
    EXPECT_EQ(vehicle.getKinematics().getCollisionCount(), 51);
    // The collisions found above are handled here, so the log is read only afterwards. The lambda
    // returns the lines by value, and they outlive the capture.
    CollisionManager::getInstance()->dispatchCollisions();
    return log.lines();
  };
  const std::string givingUp = "Too many collisions (50) of an object in a single frame, giving up.";

  // Placed clear of the walls, before any frame has ended for it, then moved
  // into the pinch as a motion step would: the place is its last good
  // position, not the origin.
  Vehicle& moved = *vehicleOf(arena.loadVehicle(kRover, 1, 0));
  // The walls end at y = 25 and the vehicle's half width is 1.2, so at y = 30 it stands clear.
  const math::Point good(5.0f, 30.0f, 0.0f);
  moved.setPosition(math::Position(good, math::Vector::FORWARD, math::Vector::UP));
  // Sets only the kinematic position, past setPosition(), so the last good place remains (5, 30,
  // 0). The next two calls bring the visible position and then the collision area along; without
  // them the walls would be tested against the old place.
  moved.getKinematics().getPosition().setPoint(pinched);
  moved.syncVisiblePosition();
  moved.updateCollisionArea();
  EXPECT_EQ(collide(moved), (std::vector<std::string>{givingUp, "Bad collision - resetting object to previous frame."}));
  EXPECT_EQ(moved.getKinematics().getPosition().point(), good);
  // Removed so that the next vehicle meets only the walls.
  DeleteObject(moved.getID());

  // Placed in the pinch: going back would put it into the same walls, so it
  // stays where the pushes left it.
  Vehicle& placed = *vehicleOf(arena.loadVehicle(kRover, 1, 0));
  // Here setPosition() itself puts the vehicle into the pinch, so there is no free place to return
  // to.
  placed.setPosition(math::Position(pinched, math::Vector::FORWARD, math::Vector::UP));
  placed.updateCollisionArea();
  // The reset message must be missing: the vehicle gives up but is not sent back.
  EXPECT_EQ(collide(placed), std::vector<std::string>{givingUp});
  // Differs from the starting point because the pushes made before giving up are kept; they must
  // still leave a finite coordinate.
  EXPECT_NE(placed.getKinematics().getPosition().point(), pinched);
  EXPECT_TRUE(std::isfinite(placed.getKinematics().getPosition().point().x));
}

}  // namespace
