#include "WorldScript.h"

#include "support/LogCapture.h"
#include "system/SystemGameSystem.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"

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
  EXPECT_EQ(call<int>("describe", 4321), 4321 * 100);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_getEntityDescriptor(): Object with id not found.\n");
  // No arena: no team to share.
  EXPECT_EQ(call<int>("describe", ownerID), ownerID * 100 + 1);
}

TEST_F(ObjectStateBuiltins, PlacementOntoAnotherObjectFailsAndStays) {
  Moving* other = nullptr;
  const ObjectID otherID = addMoving(&other);
  const int mover = call<int>("moving");
  call<int>("colBox", static_cast<int>(otherID), 1.0f);
  call<int>("colBox", mover, 1.0f);
  other->setPosition(math::Position(math::Point(5.0f, 0.0f, 0.0f), math::Vector::FORWARD, math::Vector::UP));
  other->updateCollisionArea();
  EXPECT_EQ(call<int>("place", mover, 20.0f), 1);
  EXPECT_EQ(call<int>("place", mover, 5.5f), 0);
  EXPECT_FLOAT_EQ(GetVisible(mover)->getPosition().point().x, 5.5f);
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("place", call<int>("entity"), 1.0f), 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ObjectStateBuiltins, SpecialHeadingsAndMissingSpecials) {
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
  EXPECT_FLOAT_EQ(call<float>("getWeight", mover), GetMoving(mover)->getTotalWeight());
  EXPECT_FLOAT_EQ(GetMoving(mover)->getWeight(), 5.0f);
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("setWeight", mover, 0.0f), 0);
  EXPECT_FLOAT_EQ(GetMoving(mover)->getWeight(), 5.0f);
  EXPECT_FALSE(log.text().empty());
  log.clear();
  EXPECT_EQ(call<int>("setWeight", call<int>("entity"), 5.0f), 0);
  EXPECT_TRUE(log.contains("SystemGameSystem::sys_setObjectWeight(): ObjectID")) << log.text();
}
