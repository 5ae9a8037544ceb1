/*
 * Runs small script functions on a test machine and compares what they return with the state of
 * the C++ world objects behind them: collisions, descriptions, placement, line tests, headings,
 * hit points and weight. The fixture supplies the world, an owner object, and the call and run
 * helpers that pass a function name and arguments to the script. Objects are made either through
 * addMoving, which also hands back a pointer, or by the script, which returns an ID. Failure cases
 * open a LogCapture just before the failing call, so that the captured text belongs to that call.
 */
#include "WorldScript.h"

#include "support/LogCapture.h"
#include "system/SystemGameSystem.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"

#include <gtest/gtest.h>

namespace {

using ObjectStateBuiltins = qvtest::WorldScript;

}  // namespace

TEST_F(ObjectStateBuiltins, CollisionGettersReadTheCurrentCollision) {
  CollisionData hit;
  hit.setObjects(7, 0);
  CollisionManager::getInstance()->setCollisionData(hit);
  EXPECT_EQ(call<int>("collA"), 7);
  EXPECT_EQ(call<int>("collB"), 0);
  EXPECT_FLOAT_EQ(call<float>("collNormalX"), 1.0f);
}

TEST_F(ObjectStateBuiltins, DescriptionsOfMissingAndExistingObjects) {
  qvtest::LogCapture log;
  // The descriptor is the ID times 100 plus flags. A missing object yields no flags, so 4321 gives
  // 432100 and one logged line. The owner exists and adds 1, and the shot adds a further 4.
  EXPECT_EQ(call<int>("describe", 4321), 4321 * 100);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_getEntityDescriptor(): Object with id not found.\n");
  // No arena: no team to share.
  EXPECT_EQ(call<int>("describe", ownerID), ownerID * 100 + 1);
  // A shot in flight is described as one.
  const ObjectID shot = RegisterVisible(new SlowProjectile());
  ASSERT_NE(shot, 0);
  EXPECT_EQ(call<int>("describe", static_cast<int>(shot)), shot * 100 + 1 + 4);
}

// A failed placement still moves the object. The other box spans x from 4 to 6, so a mover put at
// 5.5 overlaps it and the call returns 0, yet the mover is then found at 5.5. At 20 the boxes are
// apart and the call returns 1.
TEST_F(ObjectStateBuiltins, PlacementOntoAnotherObjectFailsAndStays) {
  Moving* other = nullptr;
  const ObjectID otherID = addMoving(&other);
  const int mover = call<int>("moving");
  call<int>("colBox", static_cast<int>(otherID), 1.0f);
  call<int>("colBox", mover, 1.0f);
  other->setPosition(math::Position(math::Point(5.0f, 0.0f, 0.0f), math::Vector::FORWARD, math::Vector::UP));
  // Setting the position from C++ is followed by an explicit update, so that the collision area
  // used by the placement lies around x = 5.
  other->updateCollisionArea();
  EXPECT_EQ(call<int>("place", mover, 20.0f), 1);
  EXPECT_EQ(call<int>("place", mover, 5.5f), 0);
  EXPECT_FLOAT_EQ(GetVisible(mover)->getPosition().point().x, 5.5f);
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("place", call<int>("entity"), 1.0f), 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ObjectStateBuiltins, LineTestsPassOverTheEntityAndMakeTheHitTheCurrentCollision) {
  // A shooter at the origin and a target at x = 5, each 2 wide.
  Moving* target = nullptr;
  const ObjectID targetID = addMoving(&target);
  const int shooter = call<int>("moving");
  call<int>("colBox", static_cast<int>(targetID), 1.0f);
  call<int>("colBox", shooter, 1.0f);
  target->setPosition(math::Position(math::Point(5.0f, 0.0f, 0.0f), math::Vector::FORWARD, math::Vector::UP));
  target->updateCollisionArea();
  // The ID 77 marks a collision that no line test here can produce. It is put back before each
  // case, so reading 77 afterwards proves that a miss wrote nothing.
  CollisionData before;
  before.setObjects(77, 0);
  const struct {
    const char* test;
    int entity;
    float a, b;
    bool hit;
  } cases[] = {
      {"lineFrom", shooter, 0.0f, 10.0f, true},   // starts inside the shooter, which is passed over
      {"lineFrom", shooter, 0.0f, 3.0f, false},   // ends short of the target
      {"lineFrom", shooter, 7.0f, 10.0f, false},  // given in a frame beyond the target
      {"worldLine", shooter, -10.0f, 10.0f, true},
      {"worldLine", static_cast<int>(targetID), 2.0f, 10.0f, false},  // only the target lies on it
  };
  for (const auto& c : cases) {
    CollisionManager::getInstance()->setCollisionData(before);
    EXPECT_EQ(call<int>(c.test, c.entity, c.a, c.b), c.hit ? 1 : 0) << c.test << " " << c.a << " " << c.b;
    EXPECT_EQ(call<int>("collA"), c.hit ? static_cast<int>(targetID) : 77) << "a miss leaves the current collision";
  }
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("lineFrom", 4321, 0.0f, 10.0f), 0);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_lineCollisionTest(): Couldn't get entity id.\n");
  EXPECT_EQ(call<int>("worldLine", 4321, 0.0f, 10.0f), 0);
  // The log is not cleared between the two failing calls, so the second line is the one from
  // worldLine.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ObjectStateBuiltins, SpecialHeadingsAndMissingSpecials) {
  // Headings run counter-clockwise from the x axis in degrees and come out positive: straight down
  // the y axis is 270, not -90. A vertical vector has no direction in the plane and gives 0.
  EXPECT_NEAR(SystemGameSystem::headingOf(math::Vector(0.0f, -1.0f, 0.0f)), 270.0f, 1e-3f);
  EXPECT_FLOAT_EQ(SystemGameSystem::headingOf(math::Vector(0.0f, 0.0f, 1.0f)), 0.0f);
  EXPECT_NEAR(SystemGameSystem::headingOf(math::Vector(0.0f, 1.0f, 0.0f)), 90.0f, 1e-3f);
  // No arena is loaded: every special is missing.
  qvtest::LogCapture log;
  EXPECT_FLOAT_EQ(call<float>("heading", "start"), -360.0f);
  EXPECT_FLOAT_EQ(call<float>("specialZ", "start"), -1.0f);
  EXPECT_FLOAT_EQ(call<float>("pointZ", "start"), -1.0f);
  EXPECT_EQ(log.text(), "");
}

// Setting more than the maximum succeeds but is cut to it, so 150 reads back as 100. A change is
// subtracted: 10 takes 50 down to 40, and -10 brings it back to 50.
TEST_F(ObjectStateBuiltins, HitPointsChangeByDamageAndStopAtTheMaximum) {
  const int target = call<int>("moving");
  GetVisible(target)->setHitPoints(100.0f);
  EXPECT_EQ(call<int>("setHp", target, 150.0f), 1);
  EXPECT_FLOAT_EQ(call<float>("hp", target), 100.0f);
  EXPECT_EQ(call<int>("setHp", target, 30.0f), 1);
  EXPECT_FLOAT_EQ(call<float>("hp", target), 30.0f);

  call<int>("setHp", target, 50.0f);
  run("named", "damage", target);
  EXPECT_EQ(call<int>("change", target, 10.0f), 1);
  EXPECT_FLOAT_EQ(call<float>("hp", target), 40.0f);
  EXPECT_FLOAT_EQ(call<float>("lastDamage", target), 10.0f);
  // Taken after the damage, so that the equal count further down shows that healing does not call
  // the damage handler.
  const int hitsAfterDamage = call<int>("hitCount");
  EXPECT_EQ(call<int>("change", target, -10.0f), 1);
  EXPECT_FLOAT_EQ(call<float>("hp", target), 50.0f);
  EXPECT_EQ(call<int>("hitCount"), hitsAfterDamage);

  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("change", 999, 1.0f), 0);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_changeHitPointsBy(): Couldn't get visible.\n");
}

TEST_F(ObjectStateBuiltins, WeightIsSetOnlyOnMovingObjectsAndOnlyWhenValid) {
  const int mover = call<int>("moving");
  EXPECT_EQ(call<int>("setWeight", mover, 5.0f), 1);
  // The script reads the total weight, while the setter changes the object's own weight, which is
  // why the two are compared with different getters.
  EXPECT_FLOAT_EQ(call<float>("getWeight", mover), GetMoving(mover)->getTotalWeight());
  EXPECT_FLOAT_EQ(GetMoving(mover)->getWeight(), 5.0f);
  qvtest::LogCapture log;
  // A weight of 0 is refused: the call returns 0, something is logged and the earlier 5 stays.
  EXPECT_EQ(call<int>("setWeight", mover, 0.0f), 0);
  EXPECT_FLOAT_EQ(GetMoving(mover)->getWeight(), 5.0f);
  EXPECT_FALSE(log.text().empty());
  log.clear();
  EXPECT_EQ(call<int>("setWeight", call<int>("entity"), 5.0f), 0);
  EXPECT_TRUE(log.contains("SystemGameSystem::sys_setObjectWeight(): ObjectID")) << log.text();
}
