/*
 * Checks the flat collision geometry: segments, outlines made of them, and the box, line and area
 * primitives built on top. Boxes and structures are turned into segment lists, and hits are
 * reported through a CollisionData that carries a point, a normal and a parameter t along the
 * probing segment. Primitives are given in local coordinates and placed with transform before they
 * are tested. Several tests preset t to 5 to see whether a miss writes to the data.
 */
#include "graphics/Group.h"
#include "util/Box.h"
#include "world/CollisionArea.h"
#include "world/CollisionBox2D.h"
#include "world/CollisionData.h"
#include "world/CollisionLine2D.h"
#include "world/LineProbeHit.h"
#include "world/LineSegment.h"
#include "world/SegmentList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A world-aligned box around the centre.
math::Box box(float x, float y, float half) {
  math::Box made;
  made.center = math::Point(x, y, 0);
  made.halfExtent[0] = made.halfExtent[1] = made.halfExtent[2] = half;
  // Set last, because the radius is worked out from the extents above.
  made.radius = made.computeRadius();
  return made;
}

math::Position at(float x, float y) { return math::Position(x, y, 0, math::Vector::FORWARD, math::Vector::UP); }

TEST(Segments, CrossingsCountTheirEndPointsAndNeverParallels) {
  struct Case {
    const char* why;
    LineSegment a, b;
    bool hit;
  };
  const Case cases[] = {
      {"a plain crossing", {-1, 0, 1, 0}, {0, -1, 0, 1}, true},
      {"meeting at both starts", {0, 0, 1, 0}, {0, 0, 0, 1}, true},
      {"meeting at both ends", {-1, 0, 0, 0}, {0, -1, 0, 0}, true},
      {"the other's end on this one", {-1, 0, 1, 0}, {0, 1, 0, 0}, true},
      {"just short", {-1, 0, 1, 0}, {0, 1, 0, 0.01f}, false},
      {"parallel", {0, 0, 1, 0}, {0, 1, 1, 1}, false},
      {"collinear and overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, false},
      {"degenerate", {0, 0, 0, 0}, {-1, 0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    CollisionData data;
    EXPECT_EQ(c.a.intersect(c.b, data), c.hit) << c.why;
  }
  CollisionData data;
  ASSERT_TRUE(LineSegment(-1, 0, 1, 0).intersect(LineSegment(0.5f, -1, 0.5f, 3), data));
  EXPECT_EQ(data.getPoint(), math::Point(0.5f, 0, 0));
  // The other segment climbs from y = -1 to y = 3 and meets y = 0 after 1 of its 4 units, hence
  // 0.25; on the first segment the same point would be at 0.75.
  EXPECT_FLOAT_EQ(data.getT(), 0.25f) << "the parameter on the other segment";
}

TEST(Segments, RaysRunAThousandUnitsToTheRightAndIgnoreHorizontalEdges) {
  const LineSegment edge(0, -1, 0, 1);
  // The edge stands at x = 0. A ray from -999 ends at 1 and passes it, while one from -1001 ends
  // at -1, just before it.
  EXPECT_TRUE(edge.crossesRay(math::Point(-999, 0, 0)));
  EXPECT_FALSE(edge.crossesRay(math::Point(-1001, 0, 0)));
  EXPECT_FALSE(edge.crossesRay(math::Point(1, 0, 0))) << "the ray runs away from it";
  // This edge lies on the ray itself and still does not count.
  EXPECT_FALSE(LineSegment(-5, 0, 5, 0).crossesRay(math::Point(-6, 0, 0)));
  SegmentList square;
  SegmentList::fromBox(box(0, 0, 1), square);
  // From x = 0.5 the ray crosses only the side at x = 1; from x = 3 it crosses nothing.
  EXPECT_TRUE(square.containsPoint(math::Point(0.5f, 0.2f, 0)));
  EXPECT_FALSE(square.containsPoint(math::Point(3, 0.2f, 0)));
}

TEST(Segments, ABoxOutlineRunsClockwiseWithItsNormalsOutwards) {
  SegmentList outline;
  SegmentList::fromBox(box(0, 0, 2), outline);
  ASSERT_EQ(outline.size(), 4u);
  // The order is right, bottom, left, top. Walking clockwise, the outward normal lies to the left
  // of each segment's direction.
  const math::Vector outwards[] = {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(outline[i].getNormal(), outwards[i]) << i;
  }
  // More than four segments spill into the list's own storage.
  outline.add(LineSegment(0, 0, 1, 1));
  ASSERT_EQ(outline.size(), 5u);
  // The earlier segments must still be readable by index after the move to larger storage.
  EXPECT_EQ(outline[0].getNormal(), outwards[0]);
  EXPECT_EQ(outline[4].getX0(), 0.0f);
}

TEST(Segments, AProbeThroughTwoEdgesAveragesThemAndKeepsTheEarliestT) {
  SegmentList outline;
  SegmentList::fromBox(box(0, 0, 2), outline);
  CollisionData data;
  // From (-3, 0) to (0, 3): through the left edge at (-2, 1), then the top
  // edge at (-1, 2).
  ASSERT_TRUE(outline.intersectSegment(LineSegment(-3, 0, 0, 3), data));
  // The mean of (-2, 1) and (-1, 2) is (-1.5, 1.5), a point on neither edge.
  EXPECT_NEAR(data.getPoint().x, -1.5f, 1e-5);
  EXPECT_NEAR(data.getPoint().y, 1.5f, 1e-5);
  // The probe covers 3 units in x and reaches the left edge after 1 and the top edge after 2, so t
  // is 1/3 and not the mean of 1/3 and 2/3.
  EXPECT_NEAR(data.getT(), 1.0f / 3.0f, 1e-5);
  // The normals (-1, 0) and (0, 1) are summed and brought back to unit length.
  EXPECT_NEAR(data.getNormal().x, -0.70710678f, 1e-5);
  EXPECT_NEAR(data.getNormal().y, 0.70710678f, 1e-5);

  CollisionData untouched;
  untouched.setT(5.0f);
  EXPECT_FALSE(outline.intersectSegment(LineSegment(-3, 5, 3, 5), untouched));
  // A miss of the outline test leaves t alone, unlike collideWithBox, which sets it to -1.
  EXPECT_EQ(untouched.getT(), 5.0f);
}

TEST(Segments, ABoxInsideAnotherIsAHitAtTheInnerBoxsCorner) {
  // No edges cross when one box lies inside the other, so containment has to be found whichever of
  // the two is the primitive.
  for (bool innerFirst : {true, false}) {
    CollisionBox2D primitive(innerFirst ? box(0, 0, 1) : box(0, 0, 5));
    primitive.transform(math::Position());
    CollisionData data;
    ASSERT_TRUE(primitive.collideWithBox(innerFirst ? box(0, 0, 5) : box(0, 0, 1), &data)) << innerFirst;
    EXPECT_EQ(data.getPoint(), math::Point(1, 1, 0)) << innerFirst;
    EXPECT_EQ(data.getNormal(), math::Vector(1, 0, 0));
    // Without a crossing there is no parameter, so a hit can come with t = -1; the return value
    // tells hit from miss, not t.
    EXPECT_EQ(data.getT(), -1.0f);
  }
  CollisionBox2D apart(box(0, 0, 1));
  apart.transform(math::Position());
  CollisionData data;
  EXPECT_FALSE(apart.collideWithBox(box(10, 0, 1), &data));
}

TEST(Segments, BoxesMeetStructuresByTheirFaceEdges) {
  // A wall: one quad from (3, -5) to (4, 5), in a sub-group.
  graphics::Group room("room");
  graphics::Model wall("wall");
  wall.getVertices() = {{3, -5, 0}, {4, -5, 0}, {4, 5, 0}, {3, 5, 0}};
  wall.getQuads().emplace_back(0, 1, 2, 3);
  room.getSubGroups().emplace_back("boundary");
  // The model sits one level down, so the four edges counted below are found only if fromGroup
  // descends into sub-groups.
  room.getSubGroups().back().getSubModels().push_back(wall);
  SegmentList outline;
  SegmentList::fromGroup(room, outline);
  EXPECT_EQ(outline.size(), 4u);

  CollisionBox2D crate(box(0, 0, 1));
  CollisionData data;
  // At x = 1 the crate spans 0 to 2 and stops short of the wall at 3; at 2.5 it spans 1.5 to 3.5
  // and cuts into it.
  crate.transform(at(1, 0));
  EXPECT_FALSE(crate.collideWithStructure(room, &data));
  crate.transform(at(2.5f, 0));
  ASSERT_TRUE(crate.collideWithStructure(room, &data));
  // The crate's top and bottom edges cross the wall's side at (3, 1) and (3, -1), and both have x
  // = 3.
  EXPECT_NEAR(data.getPoint().x, 3.0f, 1e-5);
  // The normal of the face edge as stored: this quad winds counter-clockwise,
  // so its edge at x = 3 faces into the wall.
  EXPECT_NEAR(data.getNormal().x, 1.0f, 1e-5);

  // A line meets the wall at its first crossing, with the line's own point.
  CollisionLine2D sight(math::Line2D(math::Point(0, 0, 0), math::Point(10, 0, 0), 0));
  sight.transform(math::Position());
  CollisionData line;
  ASSERT_TRUE(sight.collideWithStructure(room, &line));
  // The line also leaves the wall at x = 4, t = 0.4. Unlike a box outline, it reports only the
  // nearer crossing instead of a mean.
  EXPECT_NEAR(line.getT(), 0.3f, 1e-5);
  EXPECT_NEAR(line.getPoint().x, 3.0f, 1e-5);
  EXPECT_EQ(line.getNormal(), math::Vector(1, 0, 0)) << "the normal is not set";
}

TEST(Segments, ALineIsPlacedByItsObjectAlone) {
  CollisionLine2D line(math::Line2D(math::Point(1, 0, 0), math::Point(2, 0, 0), 0));
  line.setLocalPosition(at(50, 50));
  line.transform(at(10, 0));
  // Local 1 plus the object's 10 gives 11; the local offset of 50 has no part in it.
  EXPECT_EQ(line.getWorldStart(), math::Point(11, 0, 0));
  EXPECT_EQ(line.getWorldEnd(), math::Point(12, 0, 0));
  const math::Box around = line.getBox();
  EXPECT_FLOAT_EQ(around.center.x, 11.5f);
  EXPECT_FLOAT_EQ(around.halfExtent[0], 0.5f);

  // A box does follow its local position.
  CollisionBox2D crate(box(0, 0, 1));
  crate.setLocalPosition(at(5, 0));
  crate.transform(at(10, 0));
  // 10 from the object and 5 from the local position.
  EXPECT_FLOAT_EQ(crate.getBox().center.x, 15.0f);
}

TEST(Segments, AreasMergeTheirEnabledPrimitives) {
  CollisionArea area;
  CollisionBox2D left(box(-5, 0, 1));
  CollisionBox2D right(box(5, 0, 1));
  area.addPrimitive(left);
  area.addPrimitive(right);
  area.transform(math::Position());
  math::Box merged = area.getBoundingBox();
  EXPECT_FLOAT_EQ(merged.center.x, 0.0f);
  // The boxes reach from -6 to -4 and from 4 to 6, so the merged box spans -6 to 6.
  EXPECT_FLOAT_EQ(merged.halfExtent[0], 6.0f);

  // The primitive is switched off through the area by ID; the local variable is not what the area
  // tests.
  area.findPrimitive(right.getID())->setEnabled(false);
  EXPECT_FLOAT_EQ(area.getBoundingBox().center.x, -5.0f);
  area.findPrimitive(left.getID())->setEnabled(false);
  EXPECT_FALSE(area.hasEnabledPrimitive());
  merged = area.getBoundingBox();
  EXPECT_EQ(merged.center, math::Point(0, 0, 0)) << "the unit box";
  EXPECT_EQ(merged.halfExtent[0], 1.0f);
  EXPECT_EQ(merged.halfExtent[2], 1.0f);
  CollisionData data;
  // This box coincides with the left primitive and would hit if that were enabled.
  EXPECT_FALSE(area.collideWithBox(box(-5, 0, 1), &data)) << "disabled primitives are not tested";
  EXPECT_EQ(area.findPrimitive(-12345), nullptr);

  // A copy has primitives of its own.
  CollisionArea copy(area);
  // The copied primitive answers to the same ID, yet enabling it leaves the one in the first area
  // off.
  copy.findPrimitive(left.getID())->setEnabled(true);
  EXPECT_FALSE(area.hasEnabledPrimitive());
  EXPECT_TRUE(copy.hasEnabledPrimitive());
}

TEST(Segments, AProbeKeepsTheEarliestCrossingAndTheFirstAtATie) {
  LineProbeHit hit(LineProbe(math::Point(0, 0, 0), math::Point(10, 0, 0)));
  SegmentList near;
  SegmentList::fromBox(box(3, 0, 1), near);
  SegmentList sameT;
  SegmentList::fromBox(box(3, 0.5f, 1), sameT);
  SegmentList far;
  SegmentList::fromBox(box(7, 0, 1), far);
  // The far box is offered first, with its near side at x = 6 and t = 0.6, so that the nearer one
  // has to replace it.
  EXPECT_TRUE(hit.offer(far, 9));
  EXPECT_TRUE(hit.offer(near, 4));
  // Shifted only in y, this box has its near side at x = 2 as well, so t is 0.2 again.
  EXPECT_FALSE(hit.offer(sameT, 5)) << "an equal t keeps the earlier object";
  EXPECT_EQ(hit.getObject(), 4);
  EXPECT_NEAR(hit.getT(), 0.2f, 1e-5);
  EXPECT_NEAR(hit.getPoint().x, 2.0f, 1e-5);
}

}  // namespace

// The test of two boxes passes over pairs too far apart to touch; turned
// boxes whose corners just meet are still tested and hit, and a miss leaves
// the data as the outline test leaves it.
TEST(Segments, BoxesFarApartMissAndTurnedCornersThatMeetStillHit) {
  const float diagonal = std::sqrt(2.0f);
  // A corner of a box with half extent 1 lies √2 from its centre, so two corners touch at a
  // distance of 2√2, about 2.83.
  math::Box turned = box(2.0f * diagonal - 0.02f, 0, 1);
  turned.axis[0] = math::Vector(diagonal / 2, diagonal / 2, 0);
  turned.axis[1] = math::Vector(-diagonal / 2, diagonal / 2, 0);
  CollisionBox2D diamond(box(0, 0, 1));
  // Both boxes are turned by 45 degrees and so point a corner at each other along x.
  diamond.transform(math::Position(0, 0, 0, math::Vector(1, 1, 0), math::Vector::UP));
  CollisionData data;
  EXPECT_TRUE(diamond.collideWithBox(turned, &data)) << "corner to corner, 0.02 deep";
  turned.center.x = 2.0f * diagonal + 0.02f;
  data.setT(5.0f);
  // Only 0.02 beyond touching, this pair misses closely; the one at 40 below is far apart. Both
  // must leave the same t of -1.
  EXPECT_FALSE(diamond.collideWithBox(turned, &data));
  EXPECT_EQ(data.getT(), -1.0f);
  turned.center.x = 40.0f;
  data.setT(5.0f);
  // Preset to something other than the expected normal, so that the check below proves the miss
  // wrote it.
  data.setNormal(math::Vector(0, 1, 0));
  EXPECT_FALSE(diamond.collideWithBox(turned, &data));
  EXPECT_EQ(data.getT(), -1.0f);
  EXPECT_EQ(data.getNormal(), math::Vector(1, 0, 0));
  EXPECT_EQ(data.getPoint(), math::Point(0, 0, 0));
}
