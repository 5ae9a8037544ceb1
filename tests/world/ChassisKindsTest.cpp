/*
 * Drives the four-wheel, hovercraft and treaded chassis through single steps and checks the
 * forces, torques, speeds and positions they leave in the vehicle's kinematics. The fixture owns
 * one vehicle; make() gives it a chassis and a start at time 1.0, and moving() sets its
 * velocities. Steps take an absolute time, so 1.05 means a step of 0.05 from that start and 1.0 a
 * step of no length. Forces and torques add up in the kinematics until they are cleared, which is
 * why tests with several steps clear them in between. Chassis without a vehicle are tested on
 * their own.
 */
#include "WorldTest.h"

#include "graphics/DebugDrawing.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/Angles.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Kinematics.h"
#include "world/Treads.h"
#include "world/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A vehicle of one chassis kind at the origin looking along +X, at rest at
// time 1.0 (both snapshots).
class ChassisKinds : public worldtest::WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    mMade = std::make_unique<Vehicle>();
  }
  void TearDown() override {
    // The vehicle goes before the base fixture is torn down, the reverse of the order in SetUp.
    mMade.reset();
    WorldTest::TearDown();
  }
  template <class T>
  T& make(int type) {
    mMade->setChassis(type);
    mMade->setPosition(math::Position(math::Point(0, 0, 0), math::Vector::FORWARD, math::Vector::UP));
    k().setTickTime(1.0);
    k().commit();
    // The cast to a reference throws std::bad_cast if the type constant and T do not belong
    // together, so a mismatch fails the test at once. The vehicle keeps the chassis; callers only
    // borrow it.
    return dynamic_cast<T&>(*mMade->getChassis());
  }
  Kinematics& k() { return mMade->getKinematics(); }
  // Moving at the velocity since the last commit.
  void moving(const math::Vector& velocity, float yawRate = 0.0f) {
    k().setVelocity(velocity);
    k().setVRotational(yawRate);
    // The commit brings the new velocities into both snapshots, so a step that follows sees a
    // steady motion and not a change of speed.
    k().commit();
  }
  std::unique_ptr<Vehicle> mMade;
};

using FourWheelChassis = ChassisKinds;
using HovercraftChassis = ChassisKinds;
using TreadedChassis = ChassisKinds;

TEST_F(FourWheelChassis, RequestsAreClampedAndTakeEffectAtTheNextDriveStep) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  EXPECT_FLOAT_EQ(wheels.getMaxAcceleration(), 0.0f) << "no drive until a script sets one";
  struct Case {
    float steering;
    float throttle;
    float actual;
    float applied;
  };
  // The order matters for the NaN case. Its throttle comes out as 100 although the case before
  // left -100, so the old value is not kept; its steering of -50 is both the lower limit and the
  // value before.
  const Case cases[] = {{70, 150, 50, 100}, {-70, -150, -50, -100}, {NAN, NAN, -50, 100}, {12, 30, 12, 30}};
  wheels.setDesiredSteeringAngle(70.0f);
  EXPECT_FLOAT_EQ(wheels.getActualSteeringAngle(), 0.0f) << "not before the drive step";
  double t = 1.0;
  for (const Case& c : cases) {
    wheels.setDesiredSteeringAngle(c.steering);
    wheels.setThrottle(c.throttle);
    // Each call needs a time later than the tick time, because a step of no length does not copy
    // the requests.
    t += 0.05;
    wheels.applyForces(t);
    EXPECT_FLOAT_EQ(wheels.getActualSteeringAngle(), c.actual) << c.steering;
    EXPECT_FLOAT_EQ(wheels.getAppliedThrottle(), c.applied) << c.throttle;
  }
  wheels.setMaxAcceleration(4.0f);
  // A negative acceleration is dropped and 4 stays, whereas the negative turning angle and turn
  // rate below are logged as errors and stored all the same.
  wheels.setMaxAcceleration(-1.0f);
  EXPECT_FLOAT_EQ(wheels.getMaxAcceleration(), 4.0f);
  qvtest::LogCapture log("e");
  wheels.setMaxTurningAngle(-1.0f);
  wheels.setTurnRate(-2.0f);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"FourWheel::setMaxTurningAngle: newTurningAngle >= 0",
                                                   "FourWheel::setTurnRate: newTurnRate >= 0"}));
  EXPECT_FLOAT_EQ(wheels.getMaxTurningAngle(), -1.0f);
  EXPECT_FLOAT_EQ(wheels.getTurnRate(), -2.0f);
}

TEST_F(FourWheelChassis, SmallSteeringAnglesDriveStraight) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  moving(math::Vector(2.0f, 0.0f, 0.0f));
  // The two angles lie on either side of the switch to circular motion: 0.4 leaves the radius at
  // 0, which stands for driving straight, and 0.5 gives a circle of radius 30.
  wheels.setDesiredSteeringAngle(0.4f);
  mMade->updateKinematics(1.1);
  EXPECT_FLOAT_EQ(wheels.getTurningRadius(), 0.0f);
  EXPECT_NEAR(k().getPosition().point().y, 0.0f, 1e-3f) << "only the slightly turned front wheels pull aside";
  // At speed 2 for 0.1 the vehicle would cover 0.2 without losses; the lower bound leaves room for
  // friction.
  EXPECT_GT(k().getPosition().point().x, 0.15f);
  EXPECT_DOUBLE_EQ(k().getTickTime(), 1.1);

  wheels.setDesiredSteeringAngle(0.5f);
  k().commit();
  mMade->updateKinematics(1.2);
  EXPECT_FLOAT_EQ(wheels.getTurningRadius(), 30.0f) << "a circle, at the largest radius";
  EXPECT_GT(k().getPosition().point().y, 0.0f) << "to the left";
}

TEST_F(FourWheelChassis, TheRadiusFollowsTheSteeringAngleAndTheLength) {
  struct Case {
    float steering;
    float radius;
  };
  // The radius is length / tan(angle): 0.4 / tan(10 degrees) is about 2.27, and it is positive for
  // both directions. At 1 degree the quotient would be about 22.9, but the expected radius is the
  // fixed 30.
  const Case cases[] = {{1.0f, 30.0f}, {10.0f, 0.4f / 0.17633f}, {-10.0f, 0.4f / 0.17633f}};
  for (const Case& c : cases) {
    // Making the chassis anew for each case puts the vehicle back at the origin, facing +X, so the
    // positions below can be measured from zero.
    FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
    wheels.setLength(0.4f);
    moving(math::Vector(1.0f, 0.0f, 0.0f));
    wheels.setActualSteeringAngle(c.steering);
    wheels.projectVehicleInCircle(0.05f);
    EXPECT_NEAR(wheels.getTurningRadius(), c.radius, 1e-3f) << c.steering;
    // Along the circle by atan(arc / R), facing along its tangent.
    const math::Point& p = k().getPosition().point();
    // At speed 1 a step of 0.05 is an arc of 0.05. For R = 2.27 that turns the vehicle by about
    // 0.022 radians.
    const float turned = std::atan(0.05f / c.radius);
    EXPECT_NEAR(p.x, c.radius * std::sin(turned), 1e-4f) << c.steering;
    EXPECT_NEAR(std::fabs(p.y), c.radius * (1.0f - std::cos(turned)), 1e-4f) << c.steering;
    // The azimuth runs from 0 to 2 pi, so a right turn shows as 2 pi minus the angle. This check
    // tells left from right, which the absolute value of y above does not.
    EXPECT_NEAR(Kinematics::planarAzimuth(k().getPosition().forward()),
                c.steering > 0 ? turned : math::kTwoPi - turned, 1e-4f);
  }
}

TEST_F(FourWheelChassis, AVehicleStandingStillDoesNotMoveWithItsWheelsTurned) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  wheels.setDesiredSteeringAngle(30.0f);
  mMade->updateKinematics(1.05);
  EXPECT_EQ(k().getPosition().point(), math::Point(0, 0, 0));
  EXPECT_FLOAT_EQ(k().getVRotational(), 0.0f);
}

TEST_F(FourWheelChassis, NotMovingForwardTheYawRateAlternates) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  // Rolling backwards on a circle sets movingForward false and the radius.
  moving(math::Vector(-1.0f, 0.0f, 0.0f));
  // The actual angle is set directly, since no drive step runs here that would copy a requested
  // one.
  wheels.setActualSteeringAngle(20.0f);
  wheels.projectVehicleInCircle(0.05f);
  ASSERT_FALSE(wheels.isMovingForward());
  ASSERT_GT(wheels.getTurningRadius(), 0.05f);
  // The rate is speed / radius with speed 1. The assertion above keeps a radius of zero, the mark
  // of straight driving, out of this division.
  const float target = 1.0f / wheels.getTurningRadius();
  // The sign of the present yaw rate decides the next one: from +0.5 the first update goes to
  // -target, and the second, starting from there, to +target. The size 0.5 itself has no effect.
  k().setVRotational(0.5f);
  wheels.updateYawRate(0.05f);
  EXPECT_NEAR(k().getVRotational(), -target, 1e-5f);
  wheels.updateYawRate(0.05f);
  EXPECT_NEAR(k().getVRotational(), target, 1e-5f);
}

TEST_F(FourWheelChassis, StepsOfNoLengthChangeNothing) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  moving(math::Vector(1.0f, 0.0f, 0.0f), 0.7f);
  wheels.setDesiredSteeringAngle(20.0f);
  wheels.setMaxAcceleration(5.0f);
  wheels.setThrottle(50.0f);
  qvtest::LogCapture log("ew");
  // The tick time is already 1.0, so this step has no length. It must add no force and leave the
  // requested steering waiting, without logging anything.
  wheels.applyForces(1.0);
  EXPECT_EQ(k().getLocalLinearForce(), math::Vector::ZERO);
  EXPECT_FLOAT_EQ(wheels.getActualSteeringAngle(), 0.0f) << "nothing was copied";
  EXPECT_TRUE(wheels.moveParent(1.0));
  EXPECT_TRUE(log.lines().empty()) << log.text();
  // A step back in time is reported and then moves nothing either.
  EXPECT_TRUE(wheels.moveParent(0.5));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"FourWheel: deltaT < 0 = -0.5"}));
  // The clock follows the given time even backwards. The next call at 0.4 is therefore measured
  // from 0.5, which gives the -0.1 in its message.
  EXPECT_DOUBLE_EQ(k().getTickTime(), 0.5);
  EXPECT_FLOAT_EQ(k().getVRotational(), 0.7f);
  EXPECT_EQ(k().getPosition().point(), math::Point(0, 0, 0));
  EXPECT_FLOAT_EQ(k().getVelocity().x, 1.0f);
  math::Vector force;
  k().getForceAtPoint(math::Point(1.0f, 0.0f, 0.0f), force);
  // Dividing by the zero step would show up here as an infinite or NaN force.
  EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y)) << "no constraint torque over a zero step";
  log.clear();
  wheels.applyForces(0.4);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"fourwheel: deltaT = -0.100000"}));
  EXPECT_EQ(k().getLocalLinearForce(), math::Vector::ZERO);
}

// Broken invariants reach the assertion handler under the chassis' name and
// the step goes on; only a chassis without a vehicle has nothing to move.
TEST_F(FourWheelChassis, AssertionsAreReportedAndTheStepGoesOn) {
  {
    // Each of the two calls fires one assertion, and moveParent returns false because there is no
    // vehicle to move.
    FourWheel loose;
    qvtest::AssertRecorder asserts;
    loose.applyForces(1.0);
    EXPECT_FALSE(loose.moveParent(1.0));
    ASSERT_EQ(asserts.count(), 2u);
    for (const qvtest::FiredAssertion& fired : asserts.assertions()) {
      EXPECT_EQ(fired.file, "FourWheel");
      EXPECT_EQ(fired.condition, "mParent != NULL");
    }
  }
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  const struct {
    const char* what;
    std::function<void()> step;
    const char* condition;
    std::function<bool()> wentOn;
  } cases[] = {
      {"a negative time", [&] { wheels.moveParent(-1.0); }, "tickTime >= 0",
       [&] { return k().getTickTime() == -1.0; }},
      {"a yaw step back", [&] { moving(math::Vector(1, 0, 0), 0.7f); wheels.updateYawRate(-0.1f); }, "deltaT >= 0",
       [&] { return k().getVRotational() == 0.0f; }},
      {"a straight step back", [&] { moving(math::Vector(1, 0, 0)); wheels.updatePositionStraight(-0.5f); },
       "deltaT >= 0", [&] { return std::fabs(k().getPosition().point().x + 0.5f) < 1e-5f; }},
  };
  // The cases share one vehicle and run in order. The last one expects x = -0.5, speed 1 times a
  // step of -0.5 from the origin, so the earlier cases must not shift the vehicle.
  for (const auto& c : cases) {
    qvtest::AssertRecorder asserts;
    qvtest::LogCapture log("e");
    c.step();
    ASSERT_EQ(asserts.count(), 1u) << c.what;
    EXPECT_EQ(asserts.assertions()[0].file, "FourWheel") << c.what;
    EXPECT_EQ(asserts.assertions()[0].condition, c.condition) << c.what;
    EXPECT_TRUE(c.wentOn()) << c.what;
  }
}

TEST_F(FourWheelChassis, InContactTheChassisLeavesTheVehicleToTheKinematics) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  wheels.setDesiredSteeringAngle(20.0f);
  wheels.setThrottle(60.0f);
  mMade->setInContact(true);
  wheels.applyForces(1.05);
  // False hands the move back to the caller; compare the steps of no length, where moveParent
  // returns true because the chassis has dealt with the move itself. In contact the requested
  // controls are not taken over either.
  EXPECT_FALSE(wheels.moveParent(1.05));
  EXPECT_FLOAT_EQ(wheels.getActualSteeringAngle(), 0.0f);
  EXPECT_FLOAT_EQ(wheels.getAppliedThrottle(), 0.0f);
}

TEST_F(FourWheelChassis, TheRearAxleRollsAgainstTheBuiltInCurve) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  ASSERT_TRUE(mMade->setWeight(10.0f));
  moving(math::Vector(2.0f, 0.0f, 0.0f));
  // Front wheels across the motion: only the rear axle brakes.
  wheels.setMaxTurningAngle(90.0f);
  // The limit has to be raised first, as the default one would clamp this request to 50. No
  // throttle is set, so the force measured below comes from rolling alone.
  wheels.setDesiredSteeringAngle(90.0f);
  wheels.applyForces(1.05);
  EXPECT_NEAR(k().getLocalLinearForce().x, -7.84f, 1e-3f);
  EXPECT_NEAR(k().getLocalLinearForce().y, 0.0f, 1e-3f);
}

TEST_F(FourWheelChassis, TheThrottleDrivesWithTheMaximumAcceleration) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  wheels.setMaxAcceleration(8.0f);
  wheels.setThrottle(-50.0f);
  wheels.applyForces(1.05);
  // Half throttle in reverse: -50 / 100 * 8 = -4.
  EXPECT_FLOAT_EQ(k().getLocalLinearForce().x, -4.0f);
}

TEST_F(FourWheelChassis, ATurningStepShowsItsArrowsForOneFrame) {
  FourWheel& wheels = make<FourWheel>(Vehicle::kFourWheeled);
  moving(math::Vector(1.0f, 0.0f, 0.0f));
  wheels.setDesiredSteeringAngle(20.0f);
  // Steering, acceleration and throttle are all needed: without a turn there is no centre to point
  // to, and without drive no drive force to draw.
  wheels.setMaxAcceleration(4.0f);
  wheels.setThrottle(50.0f);
  expireDebugVectors();
  // Only vectors added after this index are counted, so any that outlive the expiry do not disturb
  // the totals.
  const size_t before = getDebugVectors().size();
  mMade->updateKinematics(1.05);
  int white = 0, blue = 0, cyan = 0, yellow = 0;
  for (size_t i = before; i < getDebugVectors().size(); ++i) {
    const Color& c = getDebugVectors()[i].getColor();
    white += c == Color(255, 255, 255);
    blue += c == Color(0, 0, 255);
    cyan += c == Color(0, 255, 255);
    yellow += c == Color(255, 255, 0);
    EXPECT_EQ(getDebugVectors()[i].getFramesLeft(), 1);
  }
  EXPECT_EQ(white, 1) << "the drive force";
  EXPECT_EQ(blue, 1) << "the net force";
  EXPECT_EQ(cyan, 2) << "to the centre, and the sense of travel";
  EXPECT_EQ(yellow, 1) << "the velocity at the centre";
}

TEST_F(HovercraftChassis, FrictionStartsAtOneHundredthAndRemovesAShareOfTheSpeed) {
  Hovercraft& hover = make<Hovercraft>(Vehicle::kHovercraft);
  moving(math::Vector(0.009f, 0.0f, 0.0f));
  hover.applyFriction(1.05);
  EXPECT_EQ(k().getWorldLinearForce(), math::Vector::ZERO);
  // The limit is inclusive: 0.009 causes no friction, 0.01 does. No clearing is needed between the
  // two, since the first step added nothing.
  moving(math::Vector(0.01f, 0.0f, 0.0f));
  hover.applyFriction(1.05);
  EXPECT_LT(k().getWorldLinearForce().x, 0.0f);

  k().clearLinearForces();
  ASSERT_TRUE(mMade->setWeight(2.0f));
  moving(math::Vector(0.0f, 1.0f, 0.0f));
  hover.applyFriction(1.05);
  EXPECT_NEAR(k().getWorldLinearForce().y, -0.2f, 1e-4f);
  k().clearLinearForces();
  hover.applyFriction(1.0);
  EXPECT_EQ(k().getWorldLinearForce(), math::Vector::ZERO) << "no step, no friction";
}

TEST_F(HovercraftChassis, HullDragNeedsMotionAndOpposesTheYawRateWithItsSquare) {
  Hovercraft& hover = make<Hovercraft>(Vehicle::kHovercraft);
  // 0.03 squared is 0.0009, just under the limit.
  moving(math::Vector(0.03f, 0.0f, 0.0f));
  hover.applyForces(1.05);
  EXPECT_EQ(k().getLocalLinearForce(), math::Vector::ZERO) << "|v|^2 at or below 0.001";
  EXPECT_FLOAT_EQ(k().getTorque().z, 0.0f);

  const float rates[] = {1.0f, -1.0f, 2.0f};
  float torques[3];
  for (int i = 0; i < 3; ++i) {
    k().clearTorque();
    // Turning on the spot counts as motion too. With no linear velocity, rates of 1, -1 and 2 give
    // torques in the ratio -1 : 1 : -4, so the square keeps the sense of the rate.
    moving(math::Vector::ZERO, rates[i]);
    hover.applyForces(1.05);
    torques[i] = k().getTorque().z;
  }
  EXPECT_LT(torques[0], 0.0f);
  EXPECT_FLOAT_EQ(torques[1], -torques[0]);
  EXPECT_FLOAT_EQ(torques[2], 4.0f * torques[0]);

  k().clearTorque();
  moving(math::Vector(1.0f, 0.0f, 0.0f));
  hover.setDragConstant(2.0f);
  hover.applyForces(1.05);
  const float doubled = k().getLocalLinearForce().x;
  k().clearLinearForces();
  hover.setDragConstant(1.0f);
  // Same velocity and step as before, with the linear forces cleared, so the two results differ
  // only by the drag constant.
  hover.applyForces(1.05);
  EXPECT_LT(k().getLocalLinearForce().x, 0.0f) << "against the motion";
  EXPECT_FLOAT_EQ(doubled, 2.0f * k().getLocalLinearForce().x);
}

TEST_F(TreadedChassis, ThrottlesSetTheTreadSpeeds) {
  Treads& treads = make<Treads>(Vehicle::kTreaded);
  const float throttles[] = {50.0f, 150.0f, -150.0f, NAN};
  // A throttle is a percentage of the maximum tread speed, here 10: 50 gives 5, and 150 is clamped
  // to 100 and gives 10. NaN ends at -10, which is also the speed the case before left.
  const float speeds[] = {5.0f, 10.0f, -10.0f, -10.0f};
  for (int i = 0; i < 4; ++i) {
    treads.setLeftTreadThrottle(throttles[i]);
    EXPECT_FLOAT_EQ(treads.getLeftTreadSpeed(), speeds[i]) << throttles[i];
  }
  treads.setRightTreadThrottle(20.0f);
  EXPECT_FLOAT_EQ(treads.getRightTreadSpeed(), 2.0f);
  // A negative maximum becomes 0. It applies to throttles set later and does not pull back speeds
  // already set.
  treads.setMaxTreadSpeed(-3.0f);
  EXPECT_FLOAT_EQ(treads.getMaxLeftTreadSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(treads.getMaxRightTreadSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(treads.getLeftTreadSpeed(), -10.0f) << "set speeds stay";
  EXPECT_FLOAT_EQ(treads.getRightTreadSpeed(), 2.0f);
}

TEST_F(TreadedChassis, StartingOrReversingATreadStopsTheTurning) {
  Treads& treads = make<Treads>(Vehicle::kTreaded);
  struct Step {
    float throttle;
    bool stops;
  };
  // Each step starts from the tread speed the one before left: 50 starts the tread from rest, 80
  // keeps its direction, -20 reverses it and -5 keeps it reversed.
  const Step steps[] = {{50.0f, true}, {80.0f, false}, {-20.0f, true}, {-5.0f, false}};
  for (const Step& step : steps) {
    // Yaw rate and torque are set again for each step, otherwise a stop in one step would still
    // show as zero in the next.
    k().setVRotational(0.6f);
    k().setTorque(math::Vector(0.0f, 0.0f, 2.0f));
    treads.setLeftTreadThrottle(step.throttle);
    EXPECT_EQ(k().getVRotational() == 0.0f, step.stops) << step.throttle;
    EXPECT_EQ(k().getTorque().z == 0.0f, step.stops) << step.throttle;
  }
}

TEST_F(TreadedChassis, EqualTreadsAtTheVehiclesSpeedAddNoForce) {
  Treads& treads = make<Treads>(Vehicle::kTreaded);
  // 20 percent of the maximum 10 is 2, exactly the vehicle's speed, so neither tread slips against
  // the ground.
  treads.setLeftTreadThrottle(20.0f);
  treads.setRightTreadThrottle(20.0f);
  moving(math::Vector(2.0f, 0.0f, 0.0f));
  treads.applyForces(1.05);
  EXPECT_EQ(k().getLocalLinearForce(), math::Vector::ZERO);
  EXPECT_FLOAT_EQ(k().getTorque().z, 0.0f);
  // A faster right tread turns the vehicle to the left.
  treads.setRightTreadThrottle(40.0f);
  treads.applyForces(1.05);
  EXPECT_GT(k().getTorque().z, 0.0f);
  qvtest::LogCapture log("e");
  // A step of no length is logged as an error here, while the four-wheel chassis passes over it
  // silently.
  treads.applyForces(1.0);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"tread: deltaT = 0.000000"}));
}

TEST_F(TreadedChassis, FrictionWeakensAsTheScenarioTimeGrows) {
  Treads& treads = make<Treads>(Vehicle::kTreaded);
  moving(math::Vector::ZERO, 1.0f);
  // The time is used as given and not as a step from the tick time 1.0. Steps of 9 and 19 would
  // not give the exact ratio of two expected below.
  treads.applyFriction(10.0);
  const float atTen = k().getTorque().z;
  k().clearTorque();
  treads.applyFriction(20.0);
  const float atTwenty = k().getTorque().z;
  EXPECT_LT(atTen, 0.0f) << "against the yaw";
  EXPECT_FLOAT_EQ(atTwenty * 2.0f, atTen) << "half the x, the same curve value";
  k().clearTorque();
  moving(math::Vector::ZERO, 0.0f);
  treads.applyFriction(10.0);
  EXPECT_FLOAT_EQ(k().getTorque().z, 0.0f);
}

// A chassis without a vehicle reports it under its own kind's name and moves
// nothing.
TEST(LooseChassis, MissingVehicleIsReportedUnderTheKindsName) {
  Hovercraft hover;
  Treads treads;
  const struct {
    const char* what;
    std::function<void()> step;
    const char* source;
    const char* condition;
  } cases[] = {
      {"hover forces", [&] { hover.applyForces(1.0); }, "Hovercraft", "mParent"},
      {"hover friction", [&] { hover.applyFriction(1.0); }, "Hovercraft", "mParent"},
      {"tread forces", [&] { treads.applyForces(1.0); }, "Treads", "mParent != NULL"},
      {"tread friction", [&] { treads.applyFriction(1.0); }, "Treads", "mParent"},
      {"parent force", [&] { EXPECT_EQ(hover.getParentForce(), math::Vector::ZERO); }, "Chassis", "mParent"},
      {"no new parent", [&] { hover.setParent(nullptr); }, "Chassis", "newParent != NULL"},
  };
  // A new recorder for each case starts the count at zero, although all cases share the same two
  // chassis.
  for (const auto& c : cases) {
    qvtest::AssertRecorder asserts;
    c.step();
    ASSERT_EQ(asserts.count(), 1u) << c.what;
    EXPECT_EQ(asserts.assertions()[0].file, c.source) << c.what;
    // The condition is compared as text, so the wording of each check counts: the same missing
    // vehicle reads "mParent" in one method and "mParent != NULL" in another.
    EXPECT_EQ(asserts.assertions()[0].condition, c.condition) << c.what;
  }
}

}  // namespace
