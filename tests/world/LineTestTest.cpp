/*
 * Sends line probes at square boxes and at an arena, and checks which object is reported, where,
 * and at which fraction t of the probe, 0 being its start and 1 its end. crate() puts the boxes
 * into the object pool, which probeLineAgainstVisibles() searches. Besides the probe, that call
 * takes a list of object IDs to pass over and an optional CollisionData, which it fills only on a
 * hit.
 */
#include "ArenaTest.h"
#include "world/CollisionData.h"
#include "world/LineVisiblesCollider.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

using LineTests = worldtest::WorldArenaTest;

// A pooled visible with one collision box of half size `half` at (x, y).
int lastBox = -1;
// Each call overwrites lastBox, so a test that needs a box's ID must read it before making the
// next crate.
Visible& crate(float x, float y, float half = 1.0f) {
  Visible* object = new Visible;
  math::Box box;
  box.center = math::Point(0, 0, 0);
  box.halfExtent[0] = box.halfExtent[1] = box.halfExtent[2] = half;
  // Derived from the half extents, so it has to follow them.
  box.radius = box.computeRadius();
  lastBox = object->addColBox(box, nullptr);
  object->setPosition(math::Position(math::Point(x, y, 0), math::Vector::FORWARD, math::Vector::UP));
  EXPECT_NE(RegisterVisible(object), 0);
  // Runs last, when the box and the position that the area is built from are both set.
  object->updateCollisionArea();
  return *object;
}

LineProbe probe(float x0, float y0, float x1, float y1) {
  return LineProbe(math::Point(x0, y0, 0), math::Point(x1, y1, 0));
}

}  // namespace

TEST_F(LineTests, AProbeStartingInsideABoxReportsItsExit) {
  Visible& box = crate(10, 10);
  CollisionData data;
  ASSERT_TRUE(probeLineAgainstVisibles(probe(10, 10, 14, 10), {}, &data));
  // The box spans x from 9 to 11 and the probe is 4 long, so it leaves at (11 - 10) / 4 = 0.25.
  EXPECT_FLOAT_EQ(data.getT(), 0.25f);
  EXPECT_FLOAT_EQ(data.getPoint().x, 11.0f);
  EXPECT_FLOAT_EQ(data.getPoint().y, 10.0f);
  EXPECT_EQ(data.getObjectA(), box.getID());
  EXPECT_EQ(data.getObjectB(), 0);
}

TEST_F(LineTests, TheEarliestCrossingWinsAndATieKeepsTheFirstVisited) {
  Visible& near = crate(10, 10);
  crate(20, 10);
  CollisionData data;
  // The probe runs from right to left and meets the later crate first, at its right side x = 21.
  ASSERT_TRUE(probeLineAgainstVisibles(probe(30, 10, 0, 10), {}, &data));
  EXPECT_NE(data.getObjectA(), near.getID());
  EXPECT_FLOAT_EQ(data.getPoint().x, 21.0f);

  // Empties the pool, so near must not be used from here on.
  ObjectPool::cleanup();
  // Two boxes side by side, both met at y = 9.
  Visible& first = crate(10, 10);
  crate(10.5f, 10);
  // x = 10.2 lies within both boxes, 9 to 11 and 9.5 to 11.5, so both give t = 9 / 20.
  ASSERT_TRUE(probeLineAgainstVisibles(probe(10.2f, 0, 10.2f, 20), {}, &data));
  EXPECT_EQ(data.getObjectA(), first.getID());
  EXPECT_FLOAT_EQ(data.getT(), 9.0f / 20.0f);
}

TEST_F(LineTests, AMissLeavesTheDataUntouched) {
  crate(10, 10);
  CollisionData data;
  // Marker values that no probe here would produce, so any write shows.
  data.setT(7.0f);
  data.setPoint(math::Point(1, 2, 3));
  data.setObjects(5, 6);
  EXPECT_FALSE(probeLineAgainstVisibles(probe(0, 0, 0, 20), {}, &data));
  // A bounded probe ends before the box.
  EXPECT_FALSE(probeLineAgainstVisibles(probe(0, 10, 8, 10), {}, &data));
  EXPECT_FLOAT_EQ(data.getT(), 7.0f);
  EXPECT_FLOAT_EQ(data.getPoint().y, 2.0f);
  EXPECT_EQ(data.getObjectA(), 5);
  EXPECT_EQ(data.getObjectB(), 6);
  // The data pointer may be null when only the answer matters.
  EXPECT_FALSE(probeLineAgainstVisibles(probe(0, 0, 0, 20), {}, nullptr));
}

TEST_F(LineTests, AProbeAlongAnEdgeDoesNotHitThatEdge) {
  crate(10, 10);
  // Along the box's bottom edge y = 9, ending inside its span.
  EXPECT_FALSE(probeLineAgainstVisibles(probe(9.5f, 9, 10.5f, 9), {}, nullptr));
}

TEST_F(LineTests, IgnoredObjectsArePassedOverButNeverIdMinusOne) {
  Visible& near = crate(10, 10);
  Visible& far = crate(20, 10);
  CollisionData data;
  ASSERT_TRUE(probeLineAgainstVisibles(probe(0, 10, 30, 10), {near.getID()}, &data));
  EXPECT_EQ(data.getObjectA(), far.getID());
  EXPECT_FALSE(probeLineAgainstVisibles(probe(0, 10, 30, 10), {near.getID(), far.getID()}, &data));

  // -1 in the list has no effect, while the other entry still counts.
  const LineVisiblesCollider collider(probe(0, 0, 1, 0), {-1, 3});
  EXPECT_FALSE(collider.isIgnored(-1));
  EXPECT_TRUE(collider.isIgnored(3));
  EXPECT_FALSE(collider.isIgnored(4));
}

TEST_F(LineTests, DisabledPrimitivesHideAnObjectAndTheArenaIsNeverIgnored) {
  Visible& hidden = crate(10, 10);
  // Asserted first because the next line dereferences the result.
  ASSERT_NE(hidden.getCollisionArea().findPrimitive(lastBox), nullptr);
  hidden.getCollisionArea().findPrimitive(lastBox)->setEnabled(false);
  EXPECT_FALSE(probeLineAgainstVisibles(probe(0, 10, 30, 10), {}, nullptr));

  const ObjectID arena = World::getInstance()->loadArena(kFullScenario);
  ASSERT_NE(arena, 0);
  CollisionData data;
  // From inside room AA out through its wall x = 0.
  ASSERT_TRUE(probeLineAgainstVisibles(probe(50, 50, -50, 50), {arena}, &data));
  // The arena is reported although its ID is in the ignore list. The probe is 100 long and crosses
  // the wall after 50, so t is 0.5.
  EXPECT_EQ(data.getObjectA(), arena);
  EXPECT_FLOAT_EQ(data.getT(), 0.5f);
  EXPECT_FLOAT_EQ(data.getPoint().x, 0.0f);
}
