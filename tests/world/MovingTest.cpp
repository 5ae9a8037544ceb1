/*
 * Takes single movers and pairs through the steps of a world frame and compares velocity,
 * position, yaw rate and contact counter with values worked out by hand. Two helpers prepare the
 * state: one commits a start and projects a frame from it, so that a response has a displacement
 * to take back; the other commits a closing pair and returns the contact between them. The
 * responses then go through respondToVisible, against a plain Visible as the wall or against a
 * second Moving. The cases that finalize kinematics also depend on the World singleton, once
 * without an arena and once with a loaded scenario.
 */
#include "ArenaTest.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/GLUTFileOutputter.h"
#include "util/NamedValueTable.h"
#include "util/Line2D.h"
#include "world/CollisionData.h"
#include "world/Moving.h"
#include "world/PhysicsData.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using worldtest::WorldTest;

class MovingTest : public WorldTest {};

// A mover at the point, moving at the velocity, committed at time 0 and
// then moved on by one frame of dt, as the world step leaves it.
Moving& movedOneFrame(Moving& m, const math::Point& at, const math::Vector& velocity, double dt) {
  // The order matters: position and velocity must be in place before commit makes them the start
  // of the frame, and projectMotion advances from there. Starting at x = 0 with speed 1 and a dt
  // of 0.5, the mover ends at x = 0.5. The sync comes last so that getPosition shows the projected
  // place.
  m.setPosition(math::Position(at, math::Vector::FORWARD, math::Vector::UP));
  m.setVelocity(velocity);
  m.getKinematics().commit();
  m.projectMotion(dt);
  m.syncVisiblePosition();
  return m;
}

CollisionData contact(const math::Point& point, const math::Vector& normal) {
  CollisionData data;
  data.setPoint(point);
  data.setNormal(normal);
  return data;
}

// Two movers of weight 1 a unit either side of (1, 0, 0), approaching each
// other at speed 1; the contact between them.
CollisionData headOn(Moving& a, Moving& b) {
  a.setPosition(math::Position(math::Point(0, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  b.setPosition(math::Position(math::Point(2, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  a.setVelocity(math::Vector(1, 0, 0));
  b.setVelocity(math::Vector(-1, 0, 0));
  a.getKinematics().commit();
  b.getKinematics().commit();
  // The normal points from a towards b, so the two close along it at a relative speed of 2. No
  // frame is projected after the commits.
  return contact(math::Point(1, 0, 0), math::Vector(1, 0, 0));
}

}  // namespace

TEST_F(MovingTest, AFreshMoverAndItsContactCounter) {
  Moving m;
  EXPECT_EQ(m.getWeight(), 1.0f);
  EXPECT_EQ(m.getAddedWeight(), 0.0f);
  EXPECT_EQ(m.getKinematics().getMomentOfInertia(), 0.25f);
  EXPECT_EQ(m.getContactCounter(), 0);
  // Reporting no contact on a fresh mover leaves the counter at 0 and does not push it below.
  m.setInContact(false);
  EXPECT_EQ(m.getContactCounter(), 0);
  m.setInContact(true);
  m.setInContact(true);
  EXPECT_EQ(m.getContactCounter(), 2);
  // A contact outlives the first clearForces and ends with the second, so a mover touched in one
  // frame still counts as touching in the next.
  m.clearForces();
  EXPECT_TRUE(m.isInContact()) << "still in contact the frame after";
  m.clearForces();
  EXPECT_FALSE(m.isInContact());
  // Movers turn in the plane: of (1, 2, 3) just the z part is kept, and reading it back gives (0,
  // 0, 3).
  m.setAngularVelocity(math::Vector(1, 2, 3));
  EXPECT_EQ(m.getKinematics().getVRotational(), 3.0f);
  EXPECT_EQ(m.getAngularVelocity(), math::Vector(0, 0, 3));
}

TEST_F(MovingTest, WeightsStayPositive) {
  Moving m;
  qvtest::LogCapture log("e");
  // Zero, NaN and negative values are refused one by one, and the old value stays in force. NaN
  // needs its own case because it compares false with everything, so a plain "less than or equal
  // to zero" test would let it through.
  EXPECT_FALSE(m.setWeight(0.0f));
  EXPECT_FALSE(m.setWeight(std::nanf("")));
  EXPECT_FALSE(m.setMomentOfInertia(0.0f));
  EXPECT_FALSE(m.setAddedWeight(-2.0f));
  PhysicsData massless;
  massless.setMass(0.0f);
  massless.setInitialVelocity(math::Vector(1, 0, 0));
  m.setMotion(massless);
  EXPECT_EQ(m.getWeight(), 1.0f);
  EXPECT_EQ(m.getVelocity(), math::Vector(1, 0, 0)) << "the rest of the record still applies";
  EXPECT_EQ(m.getKinematics().getMomentOfInertia(), 0.25f);
  EXPECT_EQ(m.getAddedWeight(), 0.0f);
  // Four setters and the massless record make five refusals, and each must leave a line in the
  // log.
  EXPECT_GE(log.lines().size(), 5u);
  EXPECT_TRUE(m.setAddedWeight(0.5f));
  // The total is the mover's own weight plus the added one: 1 + 0.5 = 1.5.
  EXPECT_EQ(m.getTotalWeight(), 1.5f);
}

TEST_F(MovingTest, FinalizeQuantisesAndWithoutAnArenaKeepsThePosition) {
  World::getInstance();
  // The test needs a world without an arena, since there are then no rooms to check the position
  // against and it must be accepted as good.
  ASSERT_EQ(World::getInstance()->getArena(), nullptr);
  Moving m;
  m.setPosition(math::Position(math::Point(3, 4, 0), math::Vector::FORWARD, math::Vector::UP));
  m.setVelocity(math::Vector(0.1f, 0, 0));
  m.FinalizeKinematics();
  // Velocity is held in steps of 1/16384. 0.1 * 16384 = 1638.4 becomes 1638, and 1638 / 16384 =
  // 0.0999755859375, the value the next check spells out. Both numbers are exact in a float, so
  // plain equality works here.
  EXPECT_EQ(m.getVelocity().x, 1638.0f / 16384.0f);
  EXPECT_EQ(m.getKinematics().getPreviousVelocity().x, 0.0999755859375f);
  EXPECT_EQ(m.getKinematics().getGoodPosition().point(), math::Point(3, 4, 0));
}

TEST_F(MovingTest, AZeroNormalHitMovesBackAndBouncesAlongTheTravel) {
  Moving m;
  Visible wall;
  // The projected frame is the displacement the response has to undo, here 0.5 along x.
  movedOneFrame(m, math::Point(0, 0, 0), math::Vector(1, 0, 0), 0.5);
  ASSERT_FLOAT_EQ(m.getPosition().point().x, 0.5f);
  // With a zero normal there is no direction to bounce along, so the response has to take it from
  // the mover's velocity.
  CollisionData data = contact(math::Point(1.0f, 0, 0), math::Vector::ZERO);
  EXPECT_TRUE(m.respondToVisible(wall, data));
  EXPECT_NEAR(m.getPosition().point().x, 0.0f, 1e-6) << "back by one frame's displacement";
  EXPECT_NEAR(m.getVelocity().x, 1.0f - 1.9f, 1e-5) << "bounced along its direction of travel";
  // A single response leaves 2, the same value two setInContact calls gave, so contact sets the
  // counter and does not add to it.
  EXPECT_EQ(m.getContactCounter(), 2);
  // Non-solid participants are left alone.
  Moving ghost;
  ghost.setSolid(false);
  movedOneFrame(ghost, math::Point(0, 0, 0), math::Vector(1, 0, 0), 0.5);
  EXPECT_FALSE(ghost.respondToVisible(wall, data));
  EXPECT_FLOAT_EQ(ghost.getPosition().point().x, 0.5f);
}

TEST_F(MovingTest, AContactAtTheCentreUsesTheBoundingRadiusAsLever) {
  Moving m;
  // The diagonal line gives the mover an extent, and with it the bounding radius that serves as
  // the lever.
  m.addVisLine(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
  const float radius = m.getPrimitiveBox().radius;
  ASSERT_GT(radius, 0.5f);
  Visible wall;
  m.setVelocity(math::Vector(0, 1, 0));
  m.getKinematics().commit();
  // The contact lies 0.01 from the centre. Used as it is, that lever would yield a yaw rate of
  // about 0.01 * -1.9 * 4 = -0.076, hardly a turn, which is why the radius takes its place.
  CollisionData data = contact(math::Point(0.01f, 0, 0), math::Vector(0, 1, 0));
  ASSERT_TRUE(m.respondToVisible(wall, data));
  // The contact moves to (radius, 0): k = N . L = radius, and the yaw rate
  // gains k j / I with j = -1.9 / (1 + 4 k^2), turning it away from the wall.
  const float j = -1.9f / (1.0f + 4.0f * radius * radius);
  EXPECT_NEAR(m.getKinematics().getVRotational(), radius * j * 4.0f, 1e-4);
  EXPECT_LT(m.getKinematics().getVRotational(), 0.0f);
}

TEST_F(MovingTest, TwoMoversGetTheImpulseOfRestitutionOnePointEight) {
  Moving a;
  Moving b;
  CollisionData data = headOn(a, b);
  ASSERT_TRUE(a.respondToVisible(b, data));
  // Closing at 2 with equal weights of 1, the impulse is (1 + 0.8) * 2 / (1 + 1) = 1.8. It is
  // taken from a and given to b, so they part at 0.8 each, or 1.6 together, which is 0.8 of the
  // closing speed.
  EXPECT_NEAR(a.getVelocity().x, 1.0f - 1.8f, 1e-5);
  EXPECT_NEAR(b.getVelocity().x, -1.0f + 1.8f, 1e-5);
  EXPECT_NEAR(b.getVelocity().x - a.getVelocity().x, 1.6f, 1e-5) << "leaving fast: no further correction";
  EXPECT_EQ(a.getContactCounter(), 0) << "movers leave the contact counters alone";
}

TEST_F(MovingTest, WhileTheCollisionDebugOutputIsOnAResponseWritesItsNormalVelocitiesAndFootprints) {
  const std::string dumpPath = qvtest::prefsDir() + "/" + GLUTFileOutputter::kFileName;
  const auto countOf = [](const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  };
  // The quiet pass goes first, and the file is reopened in each pass, so what is read back belongs
  // to that pass alone.
  for (const bool on : {false, true}) {
    namedFlags().set("outputObjects", on);
    GLUTFileOutputter::getInstance()->reopen();
    Moving a;
    Moving b;
    CollisionData data = headOn(a, b);
    ASSERT_TRUE(a.respondToVisible(b, data));
    std::fflush(nullptr);  // the debug file's buffer too
    const std::string dump = qvtest::readFile(dumpPath);
    if (!on) {
      EXPECT_EQ(dump, "") << "nothing while the output is off";
      EXPECT_NEAR(a.getVelocity().x, 1.0f - 1.8f, 1e-5);
      continue;
    }
    // The normal at the contact, then footprints and velocities of both
    // before and after the impulse; leaving fast, there is no further step.
    EXPECT_EQ(dump.find("vector (1.000000 0.000000 0.000000) (1.000000 0.000000 0.000000) (1.000000 1.000000 "
                        "0.000000)\n"),
              0u)
        << dump;
    // Two movers before and after make 2 * 2 = 4 footprints. The velocities make four vectors as
    // well, and the normal is the fifth. A separation step would add to these counts.
    EXPECT_EQ(countOf(dump, "bbox "), 4) << dump;
    EXPECT_EQ(countOf(dump, "vector "), 5) << dump;
    EXPECT_NE(dump.find("vector (0.000000 0.000000 0.000000) (1.000000 0.000000 0.000000) (1.000000 0.000000 "
                        "0.000000)"),
              std::string::npos)
        << "A's velocity before, in red";
    EXPECT_NE(dump.find("(-0.800000 0.000000 0.000000) (0.000000 1.000000 0.000000)"), std::string::npos)
        << "A's velocity after, in green";
    EXPECT_NEAR(a.getVelocity().x, 1.0f - 1.8f, 1e-5) << "the output changes nothing";
  }
  // The flag is shared by name and outlives the test, so it is switched off for the tests that
  // follow.
  namedFlags().set("outputObjects", false);
}

using MovingArenaTest = worldtest::WorldArenaTest;

TEST_F(MovingArenaTest, AMoverOutsideEveryRoomGoesBackToItsLastGoodPosition) {
  ASSERT_NE(World::getInstance()->loadArena(kFullScenario), 0);
  Moving m;
  m.setPosition(math::Position(math::Point(50, 50, 0), math::Vector::FORWARD, math::Vector::UP));
  m.FinalizeKinematics();
  // Moved as a motion step moves it: the kinematics alone.
  m.getKinematics().getPosition().setPoint(math::Point(150, 50, 0));
  m.FinalizeKinematics();
  EXPECT_EQ(m.getKinematics().getGoodPosition().point(), math::Point(150, 50, 0)) << "the second room counts";
  m.getKinematics().getPosition().setPoint(math::Point(500, 50, 0));
  // A velocity other than zero is needed here, or the check that the reset clears it would prove
  // nothing.
  m.setVelocity(math::Vector(1, 0, 0));
  qvtest::LogCapture log("p");
  m.FinalizeKinematics();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Moving::FinalizeKinematics(): Object outside the arena - resetting."}));
  // The reset goes to the place accepted by the latest successful finalize, x = 150, and not to
  // the first one at x = 50.
  EXPECT_EQ(m.getPosition().point(), math::Point(150, 50, 0));
  EXPECT_EQ(m.getVelocity(), math::Vector::ZERO);
}

// Movers loaded on one spot: every pass of a frame rewinds the pair onto the
// spot and answers the same contact again, so the answer must not feed on
// itself. With or without a normal, at rest or under way, the pair only
// gets pushed apart.
TEST_F(MovingTest, MoversOnOneSpotArePushedApartWithoutSpinningUp) {
  struct Case {
    math::Vector normal;
    math::Vector velocity;
    math::Vector apart;  // the direction B leaves A in
  };
  const Case cases[] = {
      {math::Vector(1, 0, 0), math::Vector::ZERO, math::Vector(1, 0, 0)},
      {math::Vector(1, 0, 0), math::Vector(0, 1, 0), math::Vector(1, 0, 0)},
      {math::Vector::ZERO, math::Vector(0, 1, 0), math::Vector(0, -1, 0)},
      {math::Vector::ZERO, math::Vector::ZERO, math::Vector::FORWARD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "normal " << c.normal.x << " velocity " << c.velocity.y);
    Moving a;
    Moving b;
    for (Moving* m : {&a, &b}) {
      m->setWeight(4.0f);
      m->setPosition(math::Position(math::Point(5, 5, 0), math::Vector::FORWARD, math::Vector::UP));
      m->setVelocity(c.velocity);
      m->getKinematics().commit();
    }
    // As many passes as a frame allows, at a corner off the centre.
    CollisionData data = contact(math::Point(5.6f, 5.4f, 0), c.normal);
    // The response must succeed on every pass, although the pair never moves away from the shared
    // spot between passes.
    for (int pass = 0; pass < 51; ++pass) ASSERT_TRUE(a.respondToVisible(b, data));
    for (Moving* m : {&a, &b}) {
      EXPECT_EQ(m->getKinematics().getVRotational(), 0.0f) << "a contact on the centre turns nothing";
      EXPECT_TRUE(std::isfinite(m->getVelocity().x) && std::isfinite(m->getVelocity().y));
    }
    const math::Vector relative = b.getVelocity() - a.getVelocity();
    // Each pass adds kSeparationSpeed to both movers in opposite directions, so the relative speed
    // grows by twice that and after 51 passes is 51 * 2 times it. An answer that fed on its own
    // result would grow faster than this straight line.
    EXPECT_NEAR(math::dot(relative, c.apart), 51 * 2 * Moving::kSeparationSpeed, 1e-3f);
    const math::Vector sum = a.getVelocity() + b.getVelocity();
    // The weights are equal, so the sum of the velocities can stand for momentum and must remain
    // twice the starting velocity.
    EXPECT_NEAR((sum - c.velocity * 2.0f).length(), 0.0f, 1e-5f) << "momentum kept";
  }
}
