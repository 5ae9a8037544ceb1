/*
 * Runs scripts' chassis calls against real vehicles and checks what reaches the chassis. A test
 * adds a vehicle, loads a script component whose owner is that vehicle's ID, calls its methods and
 * then reads the FourWheel or Treads object directly. The calls answer 1 when they found the right
 * chassis and a usable number, and 0 with a log entry otherwise. An answer of 1 does not mean the
 * value was taken as given, since it may have been clamped or ignored.
 */
#include "WorldScript.h"

#include "support/LogCapture.h"
#include "world/FourWheel.h"
#include "world/Treads.h"
#include "world/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ChassisBuiltins = qvtest::WorldScript;

}  // namespace

TEST_F(ChassisBuiltins, FourWheelThrottleAndSteeringStayInTheirRanges) {
  Vehicle* vehicle = nullptr;
  const ObjectID id = addVehicle(Vehicle::kFourWheeled, &vehicle);
  qvtest::TestMachine component;
  load(component, driver, "PhysicalComponentSystemObject", id);
  auto* chassis = dynamic_cast<FourWheel*>(vehicle->getChassis());
  ASSERT_NE(chassis, nullptr);

  EXPECT_EQ(callOn<int>(component, "throttle", 250.0f), 1);
  EXPECT_EQ(callOn<int>(component, "readThrottle"), 100);
  // The throttle reads back as a whole number cut toward zero, so -57.9 gives -57 and not -58.
  callOn<int>(component, "throttle", -57.9f);
  EXPECT_EQ(callOn<int>(component, "readThrottle"), -57);

  EXPECT_EQ(callOn<int>(component, "maxTurn", 30.0f), 1);
  callOn<int>(component, "steer", 40.0f);
  EXPECT_FLOAT_EQ(chassis->getDesiredSteeringAngle(), 30.0f);
  callOn<int>(component, "steer", -40.0f);
  EXPECT_FLOAT_EQ(chassis->getDesiredSteeringAngle(), -30.0f);

  const float acceleration = chassis->getMaxAcceleration();
  // A negative limit is accepted with 1 but leaves the old acceleration in place, unlike
  // treadSpeed, where -5 sets the limit to 0.
  EXPECT_EQ(callOn<int>(component, "maxAccel", -1.0f), 1);
  EXPECT_FLOAT_EQ(chassis->getMaxAcceleration(), acceleration);

  // A value that is no number never reaches the chassis.
  qvtest::LogCapture log;
  EXPECT_EQ(callOn<int>(component, "steer", std::nanf("")), 0);
  EXPECT_FLOAT_EQ(chassis->getDesiredSteeringAngle(), -30.0f);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ChassisBuiltins, TreadThrottleStopsTheVehicleWhenItReversesOrStarts) {
  Vehicle* vehicle = nullptr;
  const ObjectID id = addVehicle(Vehicle::kTreaded, &vehicle);
  qvtest::TestMachine component;
  load(component, driver, "PhysicalComponentSystemObject", id);
  auto* treads = dynamic_cast<Treads*>(vehicle->getChassis());
  ASSERT_NE(treads, nullptr);

  EXPECT_EQ(callOn<int>(component, "treadSpeed", -5.0f), 1);
  EXPECT_FLOAT_EQ(treads->getMaxLeftTreadSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(treads->getMaxRightTreadSpeed(), 0.0f);

  callOn<int>(component, "treadSpeed", 10.0f);
  // Stopping the vehicle stops its turning.
  const math::Vector turning(0.0f, 0.0f, 1.0f);
  struct Step {
    float percent;
    float speed;
    bool stops;
  };
  // The steps build on each other: 0 to 5 is a start and 2 to -5 a reversal, so both clear the
  // rotation; 5 to 2 keeps the direction and the spin. The speeds are percentages of the limit of
  // 10.
  for (const Step& step : {Step{50.0f, 5.0f, true}, Step{20.0f, 2.0f, false}, Step{-50.0f, -5.0f, true}}) {
    vehicle->setAngularVelocity(turning);
    EXPECT_EQ(callOn<int>(component, "leftTread", step.percent), 1);
    EXPECT_FLOAT_EQ(treads->getLeftTreadSpeed(), step.speed) << step.percent;
    EXPECT_EQ(vehicle->getKinematics().getVRotational() == 0.0f, step.stops) << step.percent;
  }

  // A four-wheel built-in finds a chassis, but not a four-wheeled one.
  qvtest::LogCapture log;
  EXPECT_EQ(callOn<int>(component, "maxTurn", 10.0f), 0);
  EXPECT_EQ(log.text(),
            "SystemLogical::sys_setMaxTurningAngle: Chassis is NULL or isn't a four wheel, couldn't set max turning "
            "angle.\n");
}

TEST_F(ChassisBuiltins, AnOwnerThatIsNoVehicleLogsTheWholeChain) {
  qvtest::TestMachine component;
  load(component, driver, "PhysicalComponentSystemObject", ownerID);
  qvtest::LogCapture log;
  // Each level of the lookup adds its own line, innermost first.
  EXPECT_EQ(callOn<int>(component, "leftTread", 10.0f), 0);
  EXPECT_EQ(log.text(),
            "SystemLogical::getChassis(): Visible is not a vehicle.\n"
            "SystemLogical::getTreads(): Vehicle doesn't have a treaded chassis.\n"
            "SystemLogical::sys_setLeftTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}
