/*
 * Checks the flat geometry behind collisions, seen from above in x and y: which points a face or
 * footprint holds, whether two shapes are separated, and where and along which normal they touch.
 * A Footprint is made from a box and takes the four corners of its top, clockwise from the one at
 * plus x and plus y. It writes contact and normal through pointers the caller gives it, so the
 * tests read their own variables afterwards. Against a face the results are added up and counted;
 * between two footprints they are set.
 */
#include "graphics/Footprint.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/R3Polygon.h"
#include "graphics/TriStruct.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TestHome.h"
#include "util/Box.h"
#include "util/GLUTFileOutputter.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using math::Point;
using math::Vector;

// A box seen from above: centre (x, y, 0), half sizes hx and hy, top at
// z = 0.5, turned by the angle (degrees) about +Z.
math::Box box(float x, float y, float hx, float hy, float degrees = 0.0f) {
  math::Box made;
  made.center = Point(x, y, 0.0f);
  const float a = degrees * 3.14159265f / 180.0f;
  made.axis[0] = Vector(std::cos(a), std::sin(a), 0.0f);
  made.axis[1] = Vector(-std::sin(a), std::cos(a), 0.0f);
  made.halfExtent[0] = hx;
  made.halfExtent[1] = hy;
  // The top at 0.5 shows where a contact came from: a footprint's corner has z = 0.5, while a
  // vertex of the flat faces below has z = 0.
  made.halfExtent[2] = 0.5f;
  return made;
}

// A diamond (a square turned by 45 degrees) whose corners lie r from the
// centre: corner 0 above, 1 right, 2 below, 3 left.
math::Box diamond(float x, float y, float r) { return box(x, y, r / std::sqrt(2.0f), r / std::sqrt(2.0f), 45.0f); }

void expectNear(const math::XyzSet& actual, const math::XyzSet& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The square [0, 10] x [0, 10] as a counter-clockwise quad.
const Point kSquare[] = {Point(0, 0, 0), Point(10, 0, 0), Point(10, 10, 0), Point(0, 10, 0)};

// Holds the outputObjects flag on for a scope. The destructor clears it even when a test returns
// early, and it sets false instead of bringing back an earlier value.
class OutputObjects {
public:
  OutputObjects() { namedFlags().set("outputObjects", true); }
  ~OutputObjects() { namedFlags().set("outputObjects", false); }
};

}  // namespace

TEST(Faces, SideOfTellsLeftRightAndOnTheLine) {
  // The line runs along +X, so left is +Y and answers -1, and right answers 1. The line counts as
  // endless: (2, 0) lies past b and still answers 0. A point with a NaN gets the same answer as
  // one on the left.
  const Point a(0, 0, 0);
  const Point b(1, 0, 0);
  float h = 0;
  EXPECT_EQ(R3Polygon::sideOf(Point(0, 1, 0), a, b, &h), -1);
  EXPECT_EQ(h, -1.0f);
  EXPECT_EQ(R3Polygon::sideOf(Point(0, -1, 0), a, b), 1);
  EXPECT_EQ(R3Polygon::sideOf(Point(2, 0, 0), a, b), 0);
  EXPECT_EQ(R3Polygon::sideOf(Point(NAN, 0, 0), a, b), -1);
}

TEST(Faces, PointsInsideInEitherWindingButNotOnAnEdge) {
  const Point v[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(1, 1, 0)};
  const graphics::TriStruct forward(0, 1, 2);
  const graphics::TriStruct backward(2, 1, 0);
  EXPECT_TRUE(forward.containsPoint2D(0.25f, 0.25f, v));
  EXPECT_TRUE(backward.containsPoint2D(0.25f, 0.25f, v));
  EXPECT_FALSE(forward.containsPoint2D(0.5f, 0.0f, v));
  EXPECT_FALSE(forward.containsPoint2D(0.75f, 0.75f, v));
  // Vertices 2 and 3 are not in ring order, so the quad names 0, 1, 3, 2; the order 0, 1, 2, 3
  // would cross itself.
  const graphics::QuadStruct quad(0, 1, 3, 2);
  EXPECT_TRUE(quad.containsPoint2D(0.75f, 0.75f, v));
  EXPECT_TRUE(R3Polygon::polyContains(quad, 0.75f, 0.75f, v));
  const graphics::PolyStruct poly({0, 1, 3, 2});
  EXPECT_TRUE(poly.containsPoint2D(0.9f, 0.1f, v));
  EXPECT_FALSE(poly.containsPoint2D(1.1f, 0.5f, v));
  const Footprint square(box(0, 0, 1, 1));
  EXPECT_TRUE(R3Polygon::footprintContains(square, 0.99f, -0.99f));
  EXPECT_FALSE(R3Polygon::footprintContains(square, 1.0f, 0.0f));
}

// A wall seen from above is a line: it holds the points on it, not the
// points along its line beyond its ends.
TEST(Faces, AFaceWithNoAreaFromAboveHoldsOnlyThePointsOnIt) {
  // From above the wall is the segment from (0, 0) to (2, 0), and here the end point counts as
  // held, unlike a point on the edge of a face with area.
  const Point v[] = {Point(0, 0, 0), Point(2, 0, 0), Point(2, 0, 1), Point(0, 0, 1)};
  const graphics::QuadStruct wall(0, 1, 2, 3);
  EXPECT_TRUE(wall.containsPoint2D(1.0f, 0.0f, v));
  EXPECT_TRUE(wall.containsPoint2D(2.0f, 0.0f, v));
  EXPECT_FALSE(wall.containsPoint2D(5.0f, 0.0f, v));
  EXPECT_FALSE(wall.containsPoint2D(-0.5f, 0.0f, v));
  EXPECT_FALSE(wall.containsPoint2D(1.0f, 0.5f, v));
  const graphics::TriStruct sliver(0, 1, 2);
  EXPECT_FALSE(sliver.containsPoint2D(3.0f, 0.0f, v));
}

TEST(Faces, IndicesOutsideTheFaceAreReportedAndAnswerMinusOne) {
  qvtest::AssertRecorder asserts;
  const graphics::TriStruct tri(4, 5, 6);
  const graphics::QuadStruct quad(1, 2, 3, 4);
  const graphics::PolyStruct poly({7, 8});
  EXPECT_EQ(tri.getIndex(2), 6);
  EXPECT_EQ(tri.getIndex(3), -1);
  EXPECT_EQ(quad.getIndex(4), -1);
  EXPECT_EQ(poly.getIndex(2), -1);
  EXPECT_EQ(poly.getIndex(-1), -1);
  ASSERT_EQ(asserts.count(), 4u);
  EXPECT_EQ(asserts.assertions()[0].condition, "i < 3");
  EXPECT_EQ(asserts.assertions()[0].file, "R3Polygon");
  EXPECT_EQ(asserts.assertions()[1].condition, "i < 4");
  EXPECT_EQ(asserts.assertions()[2].condition, "i < static_cast<int>(mNumIndices)");
  EXPECT_EQ(asserts.assertions()[3].condition, "i >= 0");
}

TEST(Faces, CopiesKeepCornersNormalAndCulledButNotTheLitColour) {
  graphics::PolyStruct poly({1, 2, 3});
  poly.mNormal[2] = 1.0f;
  poly.mCulled = true;
  poly.mColor[0] = 0.5f;
  graphics::PolyStruct copy(poly);
  EXPECT_EQ(copy.mIndices, poly.mIndices);
  EXPECT_EQ(copy.mNormal[2], 1.0f);
  EXPECT_TRUE(copy.mCulled);
  EXPECT_EQ(copy.mColor[0], 0.0f);
  graphics::PolyStruct assigned({9});
  // Set beforehand to show that assigning leaves the target's own colour alone, where copy
  // construction starts it at 0.
  assigned.mColor[1] = 0.25f;
  assigned = poly;
  EXPECT_EQ(assigned.getNumIndices(), 3);
  EXPECT_EQ(assigned.mColor[1], 0.25f);
  assigned = assigned;
  EXPECT_EQ(assigned.getNumIndices(), 3);
  graphics::TriStruct tri(1, 2, 3);
  tri.mColor[0] = 1.0f;
  graphics::TriStruct other;
  other = tri;
  EXPECT_EQ(other.getIndex(2), 3);
  EXPECT_EQ(other.mColor[0], 0.0f);
}

TEST(Faces, SharedPositionsAreExact) {
  // Vertex 3 repeats the place of vertex 1 under another index; vertex 4 is off by 0.001 in z, and
  // no tolerance hides that.
  const Point v[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(1, 0, 0), Point(1, 0, 0.001f)};
  const graphics::TriStruct tri(0, 1, 2);
  EXPECT_TRUE(tri.sharesPosition(3, v));
  EXPECT_FALSE(tri.sharesPosition(4, v));
}

TEST(Faces, EachRecordDrawsWithOneCall) {
  RecordingGL gl;
  graphics::TriStruct(0, 1, 2).draw();
  graphics::QuadStruct(0, 1, 2, 3).draw();
  graphics::PolyStruct({4, 3, 2, 1, 0}).draw();
  ASSERT_EQ(gl.draws().size(), 3u);
  EXPECT_EQ(gl.draws()[0].mode, static_cast<GLenum>(GL_TRIANGLES));
  EXPECT_EQ(gl.draws()[0].indices, (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(gl.draws()[1].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  EXPECT_EQ(gl.draws()[1].indices, (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(gl.draws()[2].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  EXPECT_EQ(gl.draws()[2].indices, (std::vector<unsigned>{4, 3, 2, 1, 0}));
}

TEST(Faces, SegmentsCrossAtTheirEndsButNotWhenParallel) {
  Point hit(9, 9, 9);
  EXPECT_TRUE(R3Polygon::intersectSegments(Point(0, 0, 0), Point(1, 0, 0), Point(1, -1, 0), Point(1, 1, 0), hit));
  expectNear(hit, Point(1, 0, 0), "end point");
  EXPECT_FALSE(R3Polygon::intersectSegments(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(1, 1, 0), hit));
  // The lines would meet at (2, 0), but the first segment ends at x = 1.
  EXPECT_FALSE(R3Polygon::intersectSegments(Point(0, 0, 0), Point(1, 0, 0), Point(2, -1, 0), Point(2, 1, 0), hit));
  EXPECT_TRUE(R3Polygon::intersectSegments(Point(0, 0, 0), Point(2, 2, 0), Point(0, 2, 0), Point(2, 0, 0), hit));
  expectNear(hit, Point(1, 1, 0), "middle");
}

TEST(Faces, SeparatedShapesAreToldApart) {
  const graphics::QuadStruct square(0, 1, 2, 3);
  // The box around (20, 5) starts at x = 19, clear of the square's end at 10; the one around (10,
  // 5) covers 9 to 11 and overlaps it. Both are asked with either shape leading.
  EXPECT_TRUE(R3Polygon::footprintSeparatesPoly(Footprint(box(20, 5, 1, 1)), square, kSquare));
  EXPECT_TRUE(R3Polygon::polySeparatesFootprint(square, Footprint(box(20, 5, 1, 1)), kSquare));
  EXPECT_FALSE(R3Polygon::footprintSeparatesPoly(Footprint(box(10, 5, 1, 1)), square, kSquare));
  EXPECT_FALSE(R3Polygon::polySeparatesFootprint(square, Footprint(box(10, 5, 1, 1)), kSquare));
  EXPECT_TRUE(R3Polygon::footprintSeparatesFootprint(Footprint(box(0, 0, 1, 1)), Footprint(box(3, 0, 1, 1))));
  EXPECT_FALSE(R3Polygon::footprintSeparatesFootprint(Footprint(box(0, 0, 1, 1)), Footprint(box(1.5f, 0, 1, 1))));
  const Point v[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(5, 5, 0), Point(6, 5, 0), Point(5, 6, 0)};
  EXPECT_TRUE(R3Polygon::polySeparatesPoly(graphics::TriStruct(0, 1, 2), graphics::TriStruct(3, 4, 5), v));
  const Point w[] = {Point(0, 0, 0), Point(2, 0, 0), Point(0, 2, 0), Point(0.5f, 0.5f, 0), Point(6, 5, 0),
                     Point(5, 6, 0)};
  EXPECT_FALSE(R3Polygon::polySeparatesPoly(graphics::TriStruct(0, 1, 2), graphics::TriStruct(3, 4, 5), w));
}

TEST(Faces, AFaceWithCollinearCornersIsReported) {
  qvtest::AssertRecorder asserts;
  const Point v[] = {Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0)};
  // The three corners lie on one line, so the third is on neither side of the edge between the
  // others and cannot tell which side is the inside.
  R3Polygon::polySeparatesFootprint(graphics::TriStruct(0, 1, 2), Footprint(box(1, 0, 1, 1)), v);
  EXPECT_TRUE(asserts.fired("side != 0"));
}

TEST(FootprintAgainstFace, WhollyInsideAFaceIsNoCollision) {
  // The footprint covers -1 to 1 within a face from -10 to 10 and crosses none of its edges, so
  // the answer is false although they overlap, and the caller's contact and normal stay zero.
  const Point big[] = {Point(-10, -10, 0), Point(10, -10, 0), Point(10, 10, 0), Point(-10, 10, 0)};
  Point contact;
  Vector normal;
  Footprint footprint(box(0, 0, 1, 1), &contact, &normal);
  EXPECT_FALSE(R3Polygon::collideWith(footprint, graphics::QuadStruct(0, 1, 2, 3), big));
  EXPECT_EQ(footprint.getNumContacts(), 0);
  EXPECT_EQ(contact, Point(0, 0, 0));
  EXPECT_EQ(normal, Vector(0, 0, 0));
}

TEST(FootprintAgainstFace, OneCornerInsideGivesThatCornerAndTheFaceEdgesNormal) {
  // Corner 1 of the diamond pokes across the square's edge x = 0.
  Point contact;
  Vector normal;
  Footprint footprint(diamond(-0.5f, 5, 1), &contact, &normal);
  expectNear(footprint.getPoint(1), Point(0.5f, 5, 0.5f), "the poking corner");
  // The normal is that of the crossed edge x = 0 and points out of the square, back towards the
  // diamond's centre.
  EXPECT_TRUE(R3Polygon::collideWith(footprint, graphics::QuadStruct(0, 1, 2, 3), kSquare));
  EXPECT_EQ(footprint.getNumContacts(), 1);
  expectNear(contact, Point(0.5f, 5, 0.5f), "contact");
  expectNear(normal, Vector(-1, 0, 0), "normal");
  // A second contact adds to the sums.
  EXPECT_TRUE(R3Polygon::collideWith(footprint, graphics::QuadStruct(0, 1, 2, 3), kSquare));
  EXPECT_EQ(footprint.getNumContacts(), 2);
  // Contact and normal are running sums: divided by getNumContacts(), (1, 10, 1) / 2 gives back
  // (0.5, 5, 0.5).
  expectNear(contact, Point(1, 10, 1), "sum of contacts");
}

TEST(FootprintAgainstFace, OneFaceVertexInsideGivesThatVertexAtHeightZero) {
  // The square's corner (0, 0) lies inside the diamond; no diamond corner
  // lies in the square.
  Point contact;
  Vector normal;
  // The distances of (0, 0) from the centre in x and y add up to 0.8, under r = 1.2, so it is
  // inside. The diamond's nearest corners, (-0.4, 0.8) and (0.8, -0.4), each miss the square by
  // 0.4.
  Footprint footprint(diamond(-0.4f, -0.4f, 1.2f), &contact, &normal);
  EXPECT_TRUE(R3Polygon::collideWith(footprint, graphics::QuadStruct(0, 1, 2, 3), kSquare));
  expectNear(contact, Point(0, 0, 0), "contact");
  // The left normals of the diamond's two crossed edges, summed.
  expectNear(normal, Vector(std::sqrt(0.5f), std::sqrt(0.5f), 0), "normal");
}

TEST(FootprintAgainstFace, TwoFaceVerticesInsideAreReportedAndNoCollision) {
  qvtest::LogCapture log("e");
  const Point strip[] = {Point(0, 0, 0), Point(1, 0, 0), Point(1, 10, 0), Point(0, 10, 0)};
  Point contact;
  Vector normal;
  // The footprint covers x from -1.5 to 2.5 and y from -1 to 1, so both (0, 0) and (1, 0) of the
  // strip are inside it. This case logs an error, answers false and counts no contact.
  Footprint footprint(box(0.5f, 0, 2, 1), &contact, &normal);
  EXPECT_FALSE(R3Polygon::collideWith(footprint, graphics::QuadStruct(0, 1, 2, 3), strip));
  EXPECT_EQ(footprint.getNumContacts(), 0);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"R3Polygon::collideWith - too many arena corners hit!"}));
}

namespace {

// One pair of boxes and what A must be given. In type the first number counts B's corners inside A
// and the second A's corners inside B: in 0-1, A pokes one corner into B. aNormal need not have
// unit length, as it is normalized before comparing, and B must get its negative.
struct FootprintCase {
  const char* type;
  math::Box a;
  math::Box b;
  Point contact;
  Vector aNormal;
};

}  // namespace

TEST(FootprintAgainstFootprint, EachCornerCountHasItsContactNormalsAndWarning) {
  const math::Box square = box(5, 5, 5, 5);
  const math::Box poking = diamond(-0.5f, 5, 1);  // corner 1 at (0.5, 5) in the square
  const math::Box strip = box(0, 5, 1, 1);         // corners (1, 6) and (1, 4) in the square
  const math::Box wide = box(0, 0, 2, 1);
  const math::Box tip = diamond(2.8f, 0, 2);  // holds wide's corners 0 and 1; its corner 3 lies in wide
  // A single corner is itself the contact. For 1-1 it is the middle of (2, 2) and (1, 1), so (1.5,
  // 1.5). For 0-2 and 2-0 it is the middle of (1, 6) and (1, 4), so (1, 5). For 1-2 and 2-1 it is
  // wide's corner 0 at (2, 1), not a mean.
  const FootprintCase cases[] = {
      {"0-1", poking, square, Point(0.5f, 5, 0.5f), Vector(1, 0, 0)},
      {"1-0", square, poking, Point(0.5f, 5, 0.5f), Vector(1, 0, 0)},
      {"1-1", box(1, 1, 1, 1), box(2, 2, 1, 1), Point(1.5f, 1.5f, 0.5f), Vector(1, 1, 0)},
      {"0-2", strip, square, Point(1, 5, 0.5f), Vector(1, 0, 0)},
      {"2-0", square, strip, Point(1, 5, 0.5f), Vector(1, 0, 0)},
      // wide's two crossed edges cancel: the tip's edges decide, negated.
      {"1-2", wide, tip, Point(2, 1, 0.5f), Vector(-1, 0, 0)},
      {"2-1", tip, wide, Point(2, 1, 0.5f), Vector(-1, 0, 0)},
  };
  for (const FootprintCase& c : cases) {
    SCOPED_TRACE(c.type);
    qvtest::LogCapture log("ew");
    Point aContact(7, 7, 7);
    Vector aNormal;
    // Starting at 7 shows that the contact is set, not added to what was there; the contact count
    // stays 0 as well.
    Point bContact(7, 7, 7);
    Vector bNormal;
    Footprint a(c.a, &aContact, &aNormal);
    Footprint b(c.b, &bContact, &bNormal);
    EXPECT_TRUE(a.collideWith(b));
    expectNear(aContact, c.contact, "A's contact");
    expectNear(bContact, c.contact, "B's contact");
    Vector expected = c.aNormal;
    expected.normalizeSafe();
    expectNear(aNormal, expected, "A's normal");
    expectNear(bNormal, expected.negate(), "B's normal");
    EXPECT_EQ(a.getNumContacts(), 0);
    const std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("Warn: Collision type ") + c.type);
    // This type also dumps the corners of both footprints. The diamond's come from sines and
    // cosines, so just the start of its line is compared, while the square's are whole numbers.
    if (std::string(c.type) == "0-1") {
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[1], "R3Polygon::CollideWith");
      EXPECT_EQ(lines[2].substr(0, 9), "  bbox1 (");
      EXPECT_EQ(lines[3], "  bbox2 (10,10) (10,0) (0,0) (0,10)");
    } else {
      EXPECT_EQ(lines.size(), 1u);
    }
  }
}

TEST(FootprintAgainstFootprint, SeparatedFootprintsAreNoCollision) {
  Point contact(7, 7, 7);
  Vector normal;
  Footprint a(box(0, 0, 1, 1), &contact, &normal);
  Footprint b(box(5, 0, 1, 1));
  EXPECT_FALSE(a.collideWith(b));
  EXPECT_EQ(contact, Point(7, 7, 7));
}

TEST(FootprintAgainstFootprint, IdenticalFootprintsAreDumpedShiftedAndMeetBetweenTheirCentres) {
  qvtest::LogCapture log("ewi");
  OutputObjects on;
  // The whole file is compared at the end, so output of earlier tests must not be in it.
  GLUTFileOutputter::getInstance()->reopen();
  Point aContact;
  Vector aNormal;
  Point bContact;
  Vector bNormal;
  Footprint a(box(2, 0, 1, 1), &aContact, &aNormal);
  Footprint b(box(2, 0, 1, 1), &bContact, &bNormal);
  // Both boxes have their centre at (2, 0), so the midpoint is that same place at the top height
  // 0.5, and with no direction between the centres the normals stay zero.
  EXPECT_TRUE(R3Polygon::CollideWith(a, b));
  expectNear(aContact, Point(2, 0, 0.5f), "A's contact");
  expectNear(bContact, Point(2, 0, 0.5f), "B's contact");
  EXPECT_EQ(aNormal, Vector(0, 0, 0));
  EXPECT_EQ(bNormal, Vector(0, 0, 0));
  EXPECT_TRUE(log.lines().empty());
  // Flushes every open output stream, so that what was dumped has reached the file before it is
  // read.
  std::fflush(nullptr);
  // The boxes cover x from 1 to 3 and the dump shows 4 to 6, a shift of 3 along x. The footprints
  // are equal, so the same line comes twice.
  const std::string line =
      "bbox (6.000000 1.000000 0.500000) (6.000000 -1.000000 0.500000) (4.000000 -1.000000 0.500000) "
      "(4.000000 1.000000 0.500000) (0.400000 0.500000 1.000000) 1.000000\n";
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/collisions.glut"), line + line);
}
