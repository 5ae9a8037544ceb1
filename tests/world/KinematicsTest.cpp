/*
 * Checks the motion state of a single object: velocity and yaw rate, the forces and torque that
 * change them, its masses and its return to a good position. Rates are set on the current state
 * and, where a test integrates them or asks for a point's velocity, committed first so that they
 * enter the snapshot the calculation reads. Forces and torque need no commit before update(),
 * whose argument is the time of the new tick. Small, oversized and NaN inputs get tests of their
 * own, with captured logs showing what is reported.
 */
#include "graphics/DebugDrawing.h"
#include "support/LogCapture.h"
#include "util/Position.h"
#include "world/Kinematics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Ordered comparisons with NaN are false, so a plain limit check does not catch it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(Kinematics, VelocitiesLongerThanFiveAreClampedAndNaNBecomesZero) {
  Kinematics k;
  {
    qvtest::LogCapture log("b");
    // The length is sqrt(9 + 16 + 0.0001), about 5.00001, just over the limit.
    k.setVelocity(math::Vector(3, 4, 0.01f));
    EXPECT_NEAR(k.getVelocity().length(), 5.0f, 1e-6);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Trying to set velocity vector too big! Clamping to 5.0."}));
  }
  {
    qvtest::LogCapture log("b");
    k.setVelocity(math::Vector(3, 4, 0));
    EXPECT_EQ(k.getVelocity(), math::Vector(3, 4, 0)) << "exactly 5.0 is left alone";
    EXPECT_TRUE(log.lines().empty());
  }
  qvtest::LogCapture log("b");
  k.setVelocity(math::Vector(kNaN, 1, 0));
  EXPECT_EQ(k.getVelocity(), math::Vector::ZERO);
  EXPECT_EQ(log.lines().size(), 1u);
  // Scaling cannot clamp an infinite length, since inf / inf is NaN; the result has to be zero
  // here too.
  k.setVelocity(math::Vector(std::numeric_limits<float>::infinity(), 0, 0));
  EXPECT_EQ(k.getVelocity(), math::Vector::ZERO);
}

TEST(Kinematics, PointVelocityAddsTheTangentialPartFromAYawRateOfPointOne) {
  Kinematics k;
  k.setVelocity(math::Vector(1, 0, 0));
  k.setVRotational(0.09f);
  k.commit();
  // At 0.09 the tangential part, 0.18 at this point, is left out whole rather than reduced.
  EXPECT_EQ(k.getPointVelocity(math::Point(0, 2, 0)), math::Vector(1, 0, 0));
  k.setVRotational(0.1f);
  k.commit();
  // A point 2 to the left of the centre moves backwards at 0.2 when turning left.
  const math::Vector v = k.getPointVelocity(math::Point(0, 2, 0));
  EXPECT_NEAR(v.x, 1.0f - 0.2f, 1e-6);
  EXPECT_NEAR(v.y, 0.0f, 1e-6);
  // The length uses the full 3-D distance.
  const math::Vector high = k.getPointVelocity(math::Point(0, 3, 4));
  // The distance is sqrt(9 + 16) = 5, so the speed is 0.1 x 5 = 0.5; the horizontal distance of 3
  // would give 0.3.
  EXPECT_NEAR(high.x, 1.0f - 0.5f, 1e-6);
}

TEST(Kinematics, UpdateIntegratesFromThePreviousSnapshot) {
  Kinematics k;
  k.setVRotational(1.0f);
  k.commit();
  // A new object starts at time 0, so this step has dt = 0.5 and a rate of 1 turns it by 0.5.
  k.update(0.5);
  EXPECT_FLOAT_EQ(k.getVRotational(), 1.0f) << "no torque keeps the yaw rate";
  EXPECT_NEAR(Kinematics::planarAzimuth(k.getPosition().forward()), 0.5f, 1e-5) << "turned by dt x rate";
  EXPECT_DOUBLE_EQ(k.getTickTime(), 0.5);

  // A torque below the threshold turns nothing; a body force below it is
  // ignored even though the world force is zero.
  Kinematics small;
  small.setTorque(math::Vector(0, 0, 0.0009f));
  small.setLocalLinearForce(math::Vector(0.0009f, 0, 0));
  // With mass 1 and dt 1, a force let through would leave a velocity of 0.0009, so the exact zero
  // shows that it was cut off.
  small.update(1.0);
  EXPECT_EQ(small.getVRotational(), 0.0f);
  EXPECT_EQ(small.getVelocity(), math::Vector::ZERO);

  Kinematics pushed;
  pushed.setBodyMass(2.0f);
  pushed.setWorldLinearForce(math::Vector(1, 0, 0));
  pushed.setTorque(math::Vector(0, 0, 0.5f));
  // The velocity becomes 1 / 2 x 1 = 0.5, and the position moves by that new velocity; averaging
  // the old and new velocity would give 0.25.
  pushed.update(1.0);
  EXPECT_FLOAT_EQ(pushed.getVelocity().x, 0.5f);
  EXPECT_FLOAT_EQ(pushed.getPosition().point().x, 0.5f);
  EXPECT_FLOAT_EQ(pushed.getVRotational(), 2.0f) << "0.5 / 0.25";
}

TEST(Kinematics, ApplyLocalForceTurnsOnlyWithAHorizontalLever) {
  struct Case {
    math::Point point;
    float torque;
  };
  // The expected torque is the one about z for a unit force along +x, so a point at negative y
  // gives a positive value.
  const Case cases[] = {
      {math::Point(0.001f, 0, 0), 0.0f},
      {math::Point(0, 0.0011f, 0), -0.0011f},  // a forward push left of the centre turns right
      {math::Point(0, 0, 0.5f), 0.0f},         // straight above: no lever, no NaN
      {math::Point(0, 0, -2.0f), 0.0f},
      {math::Point(0, -1, 1), std::sqrt(2.0f)},  // the full length as the lever
  };
  for (const Case& c : cases) {
    Kinematics k;
    qvtest::LogCapture log("e");
    k.ApplyLocalForce(math::Vector(1, 0, 0), 1.0f, c.point);
    EXPECT_NEAR(k.getTorque().z, c.torque, 1e-6) << c.point;
    EXPECT_FALSE(std::isnan(k.getTorque().x)) << c.point;
    // The force itself is added in full wherever it is applied; the point affects only the torque.
    EXPECT_EQ(k.getLocalLinearForce(), math::Vector(1, 0, 0));
    EXPECT_TRUE(log.lines().empty()) << c.point;
  }
}

TEST(Kinematics, CheckStepStopsSlowMotion) {
  // The speed is the same in both rounds, so the force alone decides: under 0.01 speed and force
  // are both cleared, otherwise both stay.
  for (float force : {0.005f, 0.02f}) {
    Kinematics k;
    k.setVelocity(math::Vector(0.009f, 0, 0));
    k.setWorldLinearForce(math::Vector(force, 0, 0));
    k.checkStep();
    const bool stopped = force < 0.01f;
    EXPECT_EQ(k.getVelocity().x, stopped ? 0.0f : 0.009f) << force;
    EXPECT_EQ(k.getWorldLinearForce().x, stopped ? 0.0f : force) << force;
  }
  Kinematics turning;
  turning.setVRotational(0.05f);
  turning.setTorque(math::Vector(0, 0, 0.005f));
  turning.checkStep();
  EXPECT_EQ(turning.getVRotational(), 0.0f);
  EXPECT_EQ(turning.getTorque(), math::Vector::ZERO);
}

TEST(Kinematics, QuantizeSnapsToTheGrid) {
  KinematicsData data;
  // The grid step is 1 / 16384 and values go to the nearest step: 0.00003 is 0.49 steps and
  // becomes 0, 0.00004 is 0.66 and becomes 1, and 0.1 is 1638.4 and becomes 1638.
  data.VRotational = 0.00003f;
  data.quantize();
  EXPECT_EQ(data.VRotational, 0.0f);
  data.VRotational = 0.00004f;
  data.VLinear = math::Vector(0.1f, 0, 0);
  data.quantize();
  EXPECT_EQ(data.VRotational, 0.00006103515625f);
  EXPECT_EQ(data.VLinear.x, 1638.0f / 16384.0f);
}

TEST(Kinematics, ForceAtTheCentreIgnoresTheTorque) {
  Kinematics k;
  k.setWorldLinearForce(math::Vector(1, 0, 0));
  k.setTorque(math::Vector(0, 0, 4));
  math::Vector out;
  // This close to the centre, dividing by the distance would add 4 / 0.0005 = 8000. At distance 2
  // the torque adds 4 / 2 = 2.
  k.getForceAtPoint(math::Point(0.0005f, 0, 0), out);
  EXPECT_EQ(out, math::Vector(1, 0, 0));
  k.getForceAtPoint(math::Point(2, 0, 0), out);
  EXPECT_NEAR(out.y, 2.0f, 1e-6) << "tau / |p| along Z x p";
}

TEST(Kinematics, MassesStayPositive) {
  Kinematics k;
  qvtest::LogCapture log("e");
  EXPECT_FALSE(k.setBodyMass(0.0f));
  EXPECT_FALSE(k.setBodyMass(kNaN));
  EXPECT_FALSE(k.setMomentOfInertia(-1.0f));
  // A child mass of zero is valid, being the starting value, whereas a body mass of zero is
  // refused.
  EXPECT_FALSE(k.setChildMass(-0.5f));
  EXPECT_EQ(log.lines().size(), 4u);
  // Refused values leave the old ones in place.
  EXPECT_EQ(k.getBodyMass(), 1.0f);
  EXPECT_EQ(k.getMomentOfInertia(), 0.25f);
  EXPECT_EQ(k.getChildMass(), 0.0f);
  EXPECT_TRUE(k.setChildMass(2.0f));
  EXPECT_EQ(k.getTotalMass(), 3.0f);
}

TEST(Kinematics, ANaNStateIsReportedAndTheObjectGoesBackToItsGoodPosition) {
  Kinematics k;
  k.getPosition().setPoint(math::Point(1, 2, 0));
  k.rememberGoodPosition();
  // This move is not remembered, so the object must come back to (1, 2, 0) and not to the place it
  // had just before the failure.
  k.getPosition().setPoint(math::Point(5, 5, 0));
  k.setTorque(math::Vector(0, 0, kNaN));
  k.setWorldLinearForce(math::Vector(1, 1, 0));
  qvtest::LogCapture log("e");
  k.update(0.1);
  const std::vector<std::string> lines = log.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Kinematics data:");
  EXPECT_EQ(lines.back(), "kinematics 5");
  EXPECT_EQ(k.getPosition().point(), math::Point(1, 2, 0));
  EXPECT_EQ(k.getPreviousPosition().point(), math::Point(1, 2, 0));
  EXPECT_EQ(k.getVelocity(), math::Vector::ZERO);
  EXPECT_EQ(k.getVRotational(), 0.0f);
  // The finite world force is cleared along with the NaN torque, so the next update starts from
  // clean input.
  EXPECT_EQ(k.getWorldLinearForce(), math::Vector::ZERO);
  EXPECT_EQ(k.getTorque(), math::Vector::ZERO);
  log.clear();
  k.update(0.2);
  EXPECT_TRUE(log.lines().empty()) << "the next frame goes on normally";
}

TEST(Kinematics, EachForceQueuesADebugArrowForOneFrame) {
  expireDebugVectors();  // arrows of earlier forces are gone after one frame
  // Counted after expiring, so arrows queued by other tests do not affect the result.
  const size_t before = getDebugVectors().size();
  Kinematics k;
  k.addWorldLinearForce(math::Vector(1, 0, 0), 2.0f);
  k.addTorque(math::Vector::UP, 0.5f);
  ASSERT_EQ(getDebugVectors().size(), before + 2);
  expireDebugVectors();
  EXPECT_EQ(getDebugVectors().size(), before);
}
