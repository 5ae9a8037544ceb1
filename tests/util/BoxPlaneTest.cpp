/*
 * Checks the arithmetic of boxes and planes and the stored fields of 2D cones and lines, on inputs
 * small enough to work out by hand. Computed points and vectors are compared through near(), while
 * plainly stored values are compared exactly. The plane tests also cover normals too short to
 * normalise, capturing the messages logged for them.
 */
#include "util/Box.h"
#include "util/Cone2D.h"
#include "util/Line2D.h"
#include "util/Plane.h"

#include "MathExpect.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using math::Box;
using math::Point;
using math::Vector;
using qvtest::near;

namespace {

// The axes stay as the Box constructor left them, and the tests count on those being world
// aligned. The radius comes last because computeRadius() takes no arguments and has to find the
// half extents already set.
Box worldBox(Point center, float h0, float h1, float h2) {
  Box box;
  box.center = center;
  box.halfExtent[0] = h0;
  box.halfExtent[1] = h1;
  box.halfExtent[2] = h2;
  box.radius = box.computeRadius();
  return box;
}

}  // namespace

// A set flag bit takes an axis negatively: flag 0 adds all three half axes, 7 subtracts all three
// and 2 subtracts only axis 1. With the quarter turn, axis 0 moves y by 1 and axis 1 moves x by 2,
// the other way round from an unturned box.
TEST(Box, CornersFollowTheFlagBits) {
  Box box = worldBox(Point(10, 20, 30), 1, 2, 3);
  box.axis[0] = Vector(0, 1, 0);  // turned a quarter about Z
  box.axis[1] = Vector(-1, 0, 0);
  Point out;
  // The returned reference is the caller's own output point.
  EXPECT_EQ(&box.getCorner(0, out), &out);
  EXPECT_TRUE(near(out, Point(10 - 2, 20 + 1, 33)));
  // Flags 5: -h0 axis0 + h1 axis1 - h2 axis2.
  box.getCorner(5, out);
  EXPECT_TRUE(near(out, Point(10 - 2, 20 - 1, 27)));
  box.getCorner(7, out);
  EXPECT_TRUE(near(out, Point(10 + 2, 20 - 1, 27)));
  box.getCorner(2, out);
  EXPECT_TRUE(near(out, Point(10 + 2, 20 + 1, 33)));
}

TEST(Box, MergeSpansBothWorldAlignedBoxes) {
  Box a = worldBox(Point(0, 0, 0), 1, 1, 1);
  const Box b = worldBox(Point(3, 0, 0), 1, 1, 1);
  // Along x the boxes cover -1..1 and 2..4, together -1..4: centre 1.5, half extent 2.5. The
  // radius follows as the root of 2.5² + 1 + 1 = 8.25.
  a.merge(b);
  EXPECT_TRUE(near(a.center, Point(1.5f, 0, 0)));
  EXPECT_FLOAT_EQ(a.halfExtent[0], 2.5f);
  EXPECT_FLOAT_EQ(a.halfExtent[1], 1.0f);
  EXPECT_FLOAT_EQ(a.halfExtent[2], 1.0f);
  EXPECT_FLOAT_EQ(a.radius, std::sqrt(8.25f));

  // A box inside the other changes nothing; merging is symmetric.
  Box outer = worldBox(Point(0, 0, 0), 4, 4, 4);
  // The inner box covers 0..2, -2..0 and 1..3, all within -4..4.
  outer.merge(worldBox(Point(1, -1, 2), 1, 1, 1));
  EXPECT_TRUE(near(outer.center, Point(0, 0, 0)));
  EXPECT_FLOAT_EQ(outer.halfExtent[2], 4.0f);
  Box c = worldBox(Point(3, 0, 0), 1, 1, 1);
  c.merge(worldBox(Point(0, 0, 0), 1, 1, 1));
  EXPECT_TRUE(near(c.center, Point(1.5f, 0, 0)));
}

TEST(Cone2DLine2D, DefaultsAndFields) {
  math::Cone2D cone;
  EXPECT_FLOAT_EQ(cone.getSpread(), 45.0f);
  EXPECT_FLOAT_EQ(cone.getHeading(), 0.0f);
  EXPECT_FLOAT_EQ(cone.getRange(), 1.0f);
  EXPECT_EQ(cone.getNumPoints(), 3);
  cone.setSpread(90);
  cone.setHeading(-30);
  cone.setRange(12.5f);
  cone.setNumPoints(8);
  // The constructor takes spread, heading, range and point count, in that order.
  math::Cone2D same(90, -30, 12.5f, 8);
  EXPECT_EQ(cone.getSpread(), same.getSpread());
  EXPECT_EQ(cone.getHeading(), same.getHeading());
  EXPECT_EQ(cone.getRange(), same.getRange());
  EXPECT_EQ(cone.getNumPoints(), same.getNumPoints());

  math::Line2D line;
  EXPECT_EQ(line.getStart(), Point(0, 0, 0));
  EXPECT_EQ(line.getEnd(), Point(0, 0, 0));
  math::Line2D box(Point(1, 2, 0), Point(3, 4, 0), 1);
  EXPECT_EQ(box.getStart(), Point(1, 2, 0));
  EXPECT_EQ(box.getEnd(), Point(3, 4, 0));
  EXPECT_EQ(box.getWidth(), 1);
  line.setStart(Point(5, 5, 5));
  line.setEnd(Point(6, 6, 6));
  line.setWidth(3);
  EXPECT_EQ(line.getEnd(), Point(6, 6, 6));
  EXPECT_EQ(line.getWidth(), 3);
}

TEST(Plane, ThroughThreePoints) {
  // Counterclockwise order seen from +Z gives a normal along +Z.
  const Plane floor(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0));
  EXPECT_TRUE(near(floor.normal, Vector(0, 0, 1)));
  EXPECT_FLOAT_EQ(floor.d, 0.0f);
  EXPECT_TRUE(floor.isInFront(Point(0, 0, 1)));
  EXPECT_FALSE(floor.isInFront(Point(0, 0, 0)));  // on the plane is not in front
  EXPECT_FALSE(floor.isInFront(Point(0, 0, -1)));

  // Clockwise seen from +Z: the normal points down; raised to z = 2.
  const Plane ceiling(Point(0, 0, 2), Point(0, 1, 2), Point(1, 0, 2));
  EXPECT_TRUE(near(ceiling.normal, Vector(0, 0, -1)));
  EXPECT_FLOAT_EQ(ceiling.d, 2.0f);
  // The distance is normal · point + d, so it is signed: z = 0 gives 0 + 2 = 2 and z = 3 gives -3
  // + 2 = -1.
  EXPECT_FLOAT_EQ(ceiling.distance(Point(5, 5, 0)), 2.0f);
  EXPECT_FLOAT_EQ(ceiling.distance(Point(5, 5, 3)), -1.0f);

  const Plane line(Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0));
  EXPECT_FALSE(std::isfinite(line.normal.x));  // no guard for points on one line
}

TEST(Plane, FromANormalAndDistance) {
  // Normalising divides d as well: length 2 turns (0,0,2) and 4 into (0,0,1) and 2.
  const Plane p(Vector(0, 0, 2), 4);
  EXPECT_TRUE(near(p.normal, Vector(0, 0, 1)));
  EXPECT_FLOAT_EQ(p.d, 2.0f);
  EXPECT_FLOAT_EQ(p.distance(Point(0, 0, -2)), 0.0f);  // the same set of points

  // Capture starts before the two short normals, each of which logs one line.
  qvtest::LogCapture log("e");
  const Plane degenerate(Vector(0, 0, 0), 4);
  EXPECT_EQ(degenerate.normal, Vector(1, 0, 0));
  // When the normal is replaced, d is kept as given and not scaled.
  EXPECT_FLOAT_EQ(degenerate.d, 4.0f);
  const Plane tiny(Vector(0, 0.000001f, 0), 4);
  EXPECT_EQ(tiny.normal, Vector(1, 0, 0));
  const std::string line =
      "Plane::Plane(Vector, Float): Normal is too small (degenerate?)...setting vector to East.  FIX ME!";
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], line);
  EXPECT_EQ(log.lines()[1], line);
}

TEST(Plane, Prints) {
  std::ostringstream out;
  // The second plane has length 3, so -3 prints as -1 and 1.5 as 0.5.
  out << Plane(Vector(0, 0, 1), 2) << ' ' << Plane(Vector(0, -3, 0), 1.5f);
  EXPECT_EQ(out.str(), "Plane[0,0,1,2] Plane[0,-1,0,0.5]");
}
