/*
 * Checks built-ins for regions, time, debug drawing, forces and components by calling them from
 * scripts. call and run name a method without giving a machine, while callOn and runOn use a
 * separate TestMachine, which load must first fill with a program, a system class name and the ID
 * of the object it acts for. Results are checked in three places: the returned value, the state of
 * the world object and the captured log. A built-in given bad input mostly logs and carries on, so
 * the log is often the only sign of it.
 */
#include "WorldScript.h"

#include "graphics/DebugDrawing.h"
#include "graphics/DebugVector.h"
#include "graphics/EngineClock.h"
#include "support/LogCapture.h"
#include "system/SystemArenaObject.h"
#include "system/SystemVehicle.h"
#include "util/SlowableClock.h"
#include "wiring/MatchFacts.h"
#include "world/Kinematics.h"
#include "world/Moving.h"
#include "world/Vehicle.h"
#include "world/ObjectPool.h"

#include <gtest/gtest.h>

namespace {

using VehicleBuiltins = qvtest::WorldScript;

// Stands at the origin, so that only the direction decides what falls inside the region.
math::Position facing(const math::Vector& forward) {
  return math::Position(math::Point(0.0f, 0.0f, 0.0f), forward, math::Vector::UP);
}

// A scenario that allows no component at all.
class RefusingHost : public MatchFacts {
public:
  // install hands back the host that was active before, and the destructor puts it back. Instances
  // must therefore end in the reverse order of their creation, as objects in nested scopes do.
  RefusingHost() : mPrevious(install(this)) {}
  ~RefusingHost() override { install(mPrevious); }
  bool isComponentAuthorized(const std::string&, VirtualMachine*) override { return false; }

private:
  MatchFacts* mPrevious;
};

}  // namespace

TEST(XYRegion, TheRectangleFollowsTheRegionsFacing) {
  struct Case {
    math::Vector forward;
    math::Point target;
    bool inside;
  };
  const math::Vector x(1.0f, 0.0f, 0.0f);
  const math::Vector y(0.0f, 1.0f, 0.0f);
  // The region is 10 long along its facing and 4 wide across it, so it reaches 5 and 2 from its
  // centre. Facing x, (4, 1.5) is inside, while (6, 0) is too far along and (4, 2.5) too far
  // across. Facing y swaps the axes, so (4, 1.5) falls outside. The corner (-5, -2) counts as
  // inside, so the edges belong to the region.
  const Case cases[] = {
      {x, {4.0f, 1.5f, 0.0f}, true},  {x, {6.0f, 0.0f, 0.0f}, false}, {x, {4.0f, 2.5f, 0.0f}, false},
      {y, {1.5f, 4.0f, 0.0f}, true},  {y, {4.0f, 1.5f, 0.0f}, false}, {x, {-5.0f, -2.0f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemArenaObject::inXYRegion(facing(c.forward), 10.0f, 4.0f, c.target), c.inside)
        << c.target.x << "," << c.target.y;
  }
}

TEST_F(VehicleBuiltins, RegionTestsRunInAScriptAndMissingRegionsStandAtTheOrigin) {
  Moving* target = nullptr;
  const ObjectID targetID = addMoving(&target);
  target->setPosition(math::Position(math::Point(4.0f, 1.5f, 0.0f), math::Vector::FORWARD, math::Vector::UP));
  EXPECT_EQ(call<int>("inRegion", ownerID, 10.0f, 4.0f, targetID), 1);
  qvtest::LogCapture log;
  // No object has the ID 999. The lookup logs this and the test goes on with a region at the
  // origin, where the target at (4, 1.5) is within 5 and 2, so the answer is still 1.
  EXPECT_EQ(call<int>("inRegion", 999, 10.0f, 4.0f, targetID), 1);
  EXPECT_EQ(log.text(), "SystemArenaObject::getPosition(999): Couldn't get visible.\n");
}

TEST_F(VehicleBuiltins, ElapsedTimeIsZeroWhilePaused) {
  SlowableClock& clock = graphics::engineClock();
  // The engine clock is shared by the whole process, so its state is saved and put back. The check
  // in between is not fatal, so the restoring line is reached even when it fails.
  const bool wasPaused = clock.isPaused();
  clock.setPaused(true);
  EXPECT_FLOAT_EQ(call<float>("elapsed"), 0.0f);
  clock.setPaused(wasPaused);
}

TEST_F(VehicleBuiltins, DebugPointsTakeTheirColourInsideThePalette) {
  // Each pair is the colour passed in and the palette index expected: 17 gives 1 and 16 gives 0,
  // like the remainder by 16, but a negative number gives 0 instead of wrapping round.
  for (auto c : {std::pair<int, int>{17, 1}, {16, 0}, {-3, 0}, {5, 5}}) {
    run("drawPoint", c.first);
    ASSERT_FALSE(getDebugVectors().empty());
    const DebugVector& mark = getDebugVectors().back();
    EXPECT_EQ(mark.getColor(), Color(c.second)) << c.first;
    EXPECT_FLOAT_EQ(mark.point().y, 2.0f);
  }
  for (int i = 0; i < 4; ++i) expireDebugVectors();
}

TEST_F(VehicleBuiltins, ComponentForcesReachTheVehicleBody) {
  qvtest::TestMachine component;
  load(component, pusher, "PhysicalComponentSystemObject", ownerID);
  // A reference to the live body, so each later read sees the forces added since.
  Kinematics& body = owner->getKinematics();

  qvtest::LogCapture log;
  EXPECT_EQ(callOn<int>(component, "push", 3.0f), 0);
  EXPECT_GT(body.getNetForce().length(), 0.0f);
  // Back to zero, so that the check after the two refused forces is not confused by this push.
  owner->clearForces();

  // The first two numbers are the direction and the third is the magnitude. A direction of zero
  // length cannot be normalized, so the 5 is dropped.
  runOn(component, "localForce", 0.0f, 0.0f, 5.0f);
  runOn(component, "worldForce", 0.0f, 0.0f, 5.0f);
  EXPECT_EQ(log.text(),
            "SystemLogical::sys_addLinearForce(): direction can't be normalized, no force added.\n"
            "SystemLogical::sys_addLinearForce(): direction can't be normalized, no force added.\n");
  EXPECT_FLOAT_EQ(body.getNetForce().length(), 0.0f);

  log.clear();
  runOn(component, "torque", 2.0f, 3.0f);
  EXPECT_TRUE(log.contains("torqueAxis isn't normalized")) << log.text();

  log.clear();
  runOn(component, "localForce", 3.0f, 4.0f, 10.0f);
  EXPECT_EQ(log.text(), "");
  // The direction (3, 4) has length 5 and is normalized to (0.6, 0.8) before it is scaled by 10.
  // Without that step the force would have length 50.
  EXPECT_NEAR(body.getNetForce().length(), 10.0f, 1e-3f);
}

TEST_F(VehicleBuiltins, NonFiniteMagnitudesAddNothing) {
  qvtest::TestMachine component;
  load(component, pusher, "PhysicalComponentSystemObject", ownerID);
  qvtest::LogCapture log;
  const float nan = std::nanf("");
  runOn(component, "localForce", 1.0f, 0.0f, nan);
  runOn(component, "torque", 1.0f, nan);
  // One line for the force and one for the torque: each call reports its own NaN.
  EXPECT_EQ(log.lines().size(), 2u) << log.text();
  const math::Vector net = owner->getKinematics().getNetForce();
  // A NaN that had entered the sum would stay there, so a net x of exactly 0 shows that the force
  // was not added.
  EXPECT_TRUE(std::isfinite(net.x) && net.x == 0.0f);
}

TEST_F(VehicleBuiltins, LastKeyHitRoundTrips) {
  qvtest::TestMachine component;
  load(component, keyReader, "LogicalComponentSystemObject", ownerID);
  EXPECT_EQ(callOn<int>(component, "roundTrip", 65), 65);
}

TEST_F(VehicleBuiltins, ComponentPositionOfACallerWithoutHolderIsTheDefault) {
  qvtest::TestMachine component;
  load(component, pusher, "PhysicalComponentSystemObject", ownerID);
  qvtest::LogCapture log;
  EXPECT_FLOAT_EQ(callOn<float>(component, "where"), 1.0f);
  // The owner moves but does not think: it holds no components.
  EXPECT_EQ(log.text(),
            "SystemScenario::sys_getComponentPosition(): Couldn't get component position, invalid thinking id (" +
                std::to_string(ownerID) + ").\n");
}

TEST_F(VehicleBuiltins, GetComponentHonoursTheScenarioAndACallerOutsideThePool) {
  qvtest::TestMachine vehicle;
  load(vehicle, vehicleProbe, "VehicleSystemObject", 0);
  {
    // The refusal lasts for this block only. The same request below is made after the previous
    // host is back, and there it is allowed.
    RefusingHost scenario;
    const size_t objects = ObjectPool::count();
    qvtest::LogCapture log;
    EXPECT_EQ(callOn<int>(vehicle, "make", "Pusher"), -1);
    EXPECT_EQ(log.text(), "Vehicle VehicleProbe may not use Pusher for this scenario.\n");
    // A refused component must leave no object behind in the pool.
    EXPECT_EQ(ObjectPool::count(), objects);
  }
  qvtest::LogCapture log;
  // Created, but its owner is no object: setParentObjectID is not called.
  EXPECT_EQ(callOn<int>(vehicle, "make", "Pusher"), 0);
  EXPECT_TRUE(log.contains("thinking id (0) must also be a Visible")) << log.text();
  log.clear();
  // The machine was loaded with the ID 0, so there is no thinker to place the component on: the
  // call returns 0 and logs.
  EXPECT_EQ(callOn<int>(vehicle, "place", 1), 0);
  EXPECT_EQ(log.text(), "SystemVehicle::sys_placePhysicalComponent: Invalid thinker.\n");
}

TEST_F(VehicleBuiltins, AVehiclesNewComponentKnowsItsVehicle) {
  Vehicle* made = nullptr;
  const ObjectID id = addVehicle(Vehicle::kHovercraft, &made);
  qvtest::TestMachine vehicle;
  load(vehicle, vehicleProbe, "VehicleSystemObject", id);
  // The same call gave 0 for a machine without a vehicle. Here it returns the ID of the vehicle
  // the component now belongs to.
  EXPECT_EQ(callOn<int>(vehicle, "make", "Pusher"), id);
  EXPECT_EQ(made->getComponents().size(), 1u);
  // The description of the vehicle says what it is.
  EXPECT_EQ(call<int>("describe", id), id * 100 + 1 + 2);
  // The vehicle goes before the machine its component lives in.
  DeleteObject(id);
}
