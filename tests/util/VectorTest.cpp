/*
 * Checks the three-float types Point, Vector and XyzSet: their arithmetic, lengths, angles,
 * rotations, rounding and text forms. Many tests run a table of cases through one operation on a
 * copy of the input, since these operations change the object in place. Results that are exact in
 * binary are compared with ==, and those that pass through roots or trigonometry with near or a
 * tolerance. Angles are in radians, with azimuth measured around the z axis and inclination
 * measured down from it.
 */
#include "util/Angles.h"
#include "util/Point.h"
#include "util/Vector.h"
#include "util/XyzSet.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <type_traits>

using math::Point;
using math::Vector;
using math::XyzSet;
using qvtest::near;
using qvtest::printed;

namespace {

const float kHalfPi = math::kPi / 2.0f;


}  // namespace

// Stops the build if a virtual function or an extra field is added. Both types must stay three
// packed floats that can be copied as raw bytes.
static_assert(std::is_trivially_copyable_v<Vector> && sizeof(Vector) == 3 * sizeof(float));
static_assert(std::is_trivially_copyable_v<Point> && sizeof(Point) == 3 * sizeof(float));

TEST(Vector, DefaultsAndConstants) {
  // A default Vector is the unit x axis, not zero as for the other two types. Code that needs a
  // zero start must use Vector::ZERO.
  EXPECT_EQ(Vector(), Vector(1, 0, 0));
  EXPECT_EQ(Point(), Point(0, 0, 0));
  EXPECT_EQ(XyzSet(), XyzSet(0, 0, 0));
  EXPECT_EQ(Vector::UP, Vector(0, 0, 1));
  EXPECT_EQ(Vector::DOWN, Vector(0, 0, -1));
  EXPECT_EQ(Vector::LEFT, Vector(0, 1, 0));
  EXPECT_EQ(Vector::RIGHT, Vector(0, -1, 0));
  EXPECT_EQ(Vector::FORWARD, Vector(1, 0, 0));
  EXPECT_EQ(Vector::BACKWARD, Vector(-1, 0, 0));
  EXPECT_EQ(Vector::ZERO, Vector(0, 0, 0));
  // Up x forward is left.
  EXPECT_EQ(math::cross(Vector::UP, Vector::FORWARD), Vector::LEFT);
  EXPECT_FLOAT_EQ(math::dot(Vector(1, 2, 3), Vector(4, -5, 6)), 12.0f);
  EXPECT_FLOAT_EQ(math::degToRad(180.0f), 180.0f * 0.017453294f);
  EXPECT_FLOAT_EQ(math::radToDeg(1.0f), 57.295776f);
}

TEST(Vector, ArithmeticKeepsItsKinds) {
  const Point p(1, 2, 3);
  const Vector v(10, 20, 30);
  // These fix the result types at compile time. A Point on either side gives a Point, even for p -
  // p, so a difference wanted as a Vector has to come from the two-point constructor.
  static_assert(std::is_same_v<decltype(p + v), Point>);
  static_assert(std::is_same_v<decltype(v + p), Point>);
  static_assert(std::is_same_v<decltype(p - v), Point>);
  static_assert(std::is_same_v<decltype(p - p), Point>);
  static_assert(std::is_same_v<decltype(v + v), Vector>);
  static_assert(std::is_same_v<decltype(v * 2.0f), Vector>);
  static_assert(std::is_same_v<decltype(-v), Vector>);
  EXPECT_EQ(p + v, Point(11, 22, 33));
  EXPECT_EQ(v + p, Point(11, 22, 33));
  EXPECT_EQ(p - v, Point(-9, -18, -27));
  EXPECT_EQ(Point(5, 5, 5) - p, Point(4, 3, 2));
  EXPECT_EQ(-p, Point(-1, -2, -3));
  // Runs from the first point to the second: 5-1, 5-2, 5-3.
  EXPECT_EQ(Vector(p, Point(5, 5, 5)), Vector(4, 3, 2));
  EXPECT_EQ(v - Vector(1, 1, 1), Vector(9, 19, 29));
  EXPECT_EQ(v / 10.0f, Vector(1, 2, 3));
  EXPECT_EQ(v.negate(), Vector(-10, -20, -30));
  EXPECT_EQ(p.toVector(), Vector(1, 2, 3));
  EXPECT_EQ(v.toPoint(), Point(10, 20, 30));
  EXPECT_FLOAT_EQ(Point(2, 3, 6).length(), 7.0f);
  EXPECT_FLOAT_EQ(Vector(2, 3, 6).lengthSquared(), 49.0f);

  // Traced: (1,2,3) becomes (2,3,4), (2,3,2), (4,6,4) and then (1,1.5,1). Each step is exact in
  // binary, so == is fair here.
  XyzSet s(1, 2, 3);
  s += XyzSet(1, 1, 1);
  s -= XyzSet(0, 0, 2);
  s *= 2.0f;
  s /= 4.0f;
  EXPECT_EQ(s, XyzSet(1, 1.5f, 1));
  s.add(1, 1, 1);
  s.add(XyzSet(1, 0, 0));
  EXPECT_EQ(s, XyzSet(3, 2.5f, 2));
  XyzSet out;
  s.copyTo(out);
  EXPECT_EQ(out, s);
  out.assign(XyzSet(7, 8, 9));
  EXPECT_EQ(out, XyzSet(7, 8, 9));
  EXPECT_EQ(-out, XyzSet(-7, -8, -9));

  // Triples order by length, not by component.
  EXPECT_TRUE(XyzSet(0, 0, 1) < XyzSet(-2, 0, 0));
  // Both have length 3, so neither is less than the other although they differ. An ordered
  // container using this comparison would take them for duplicates.
  EXPECT_FALSE(XyzSet(3, 0, 0) < XyzSet(0, -3, 0));
}

TEST(Vector, NormalizeSafeGivesZeroForTinyVectors) {
  struct Case {
    Vector in, out;
  } cases[] = {
      {Vector(0.00001f, 0, 0), Vector(0, 0, 0)},
      {Vector(0, 0, 0), Vector(0, 0, 0)},
      {Vector(0.0001f, 0, 0), Vector(1, 0, 0)},
      {Vector(0, 3, 4), Vector(0, 0.6f, 0.8f)},
      {Vector(0, 0, -7), Vector(0, 0, -1)},
  };
  // The cases put the cut-off between lengths 0.00001 and 0.0001: the shorter becomes zero, the
  // longer a full unit vector.
  for (const Case& c : cases) {
    Vector v = c.in;
    v.normalizeSafe();
    EXPECT_TRUE(near(v, c.out)) << "from " << c.in;
  }
  Vector zero(0, 0, 0);
  zero.normalize();  // no guard: not finite
  EXPECT_FALSE(std::isfinite(zero.x));
  Vector v(0, 3, 4);
  v.normalize();
  EXPECT_TRUE(near(v, Vector(0, 0.6f, 0.8f)));
}

TEST(Vector, IsNormalizedIncludesBothBounds) {
  // A vector whose squared length is exactly the bound, found by search.
  auto withSquaredLength = [](float square) {
    // Few floats square exactly to a given value, so a small y is added to vary the rounding. For
    // each step away from the root, both sides are tried with y from 0.0001 up to 0.05, and the
    // first exact hit is used.
    const float start = std::sqrt(square);
    for (int step = 0; step < 1000; ++step) {
      for (float y = 0.0001f; y < 0.05f; y += 0.0001f) {
        for (float x : {start - step * 1e-7f, start + step * 1e-7f}) {
          if (Vector(x, y, 0).lengthSquared() == square) return Vector(x, y, 0);
        }
      }
    }
    // Marks a search without a hit; the exact comparisons below then stop the test.
    return Vector::ZERO;
  };
  const Vector low = withSquaredLength(0.98f);
  const Vector high = withSquaredLength(1.02f);
  ASSERT_EQ(low.lengthSquared(), 0.98f);
  ASSERT_EQ(high.lengthSquared(), 1.02f);
  EXPECT_TRUE(low.isNormalized());
  EXPECT_TRUE(high.isNormalized());
  // Moves x by one representable step, inward for the low bound and outward for the high one, to
  // get the nearest vectors outside the range.
  const Vector below(std::nextafter(low.x, 0.0f), low.y, 0);
  const Vector above(std::nextafter(high.x, 2.0f), high.y, 0);
  // Confirms that the step survived rounding in the squared length. If it had not, the checks
  // below would test the bound itself again.
  ASSERT_LT(below.lengthSquared(), 0.98f);
  ASSERT_GT(above.lengthSquared(), 1.02f);
  EXPECT_FALSE(below.isNormalized());
  EXPECT_FALSE(above.isNormalized());
  EXPECT_TRUE(Vector(0.6f, 0.8f, 0).isNormalized());
  EXPECT_FALSE(Vector(0, 0, 0).isNormalized());
}

TEST(Vector, SetLength) {
  // A negative length reverses the direction, so (0,0,2) set to -3 becomes (0,0,-3). A zero or
  // tiny vector has no usable direction and becomes zero instead of taking the length asked for.
  struct Case {
    Vector in;
    float length;
    Vector out;
  } cases[] = {
      {Vector(0, 0, 0), 5, Vector(0, 0, 0)},
      {Vector(0, 3, 4), 5, Vector(0, 3, 4)},
      {Vector(0, 0, 2), -3, Vector(0, 0, -3)},
      {Vector(0.000001f, 0, 0), 5, Vector(0, 0, 0)},
  };
  for (const Case& c : cases) {
    Vector v = c.in;
    v.setLength(c.length);
    EXPECT_TRUE(near(v, c.out)) << "from " << c.in << " to length " << c.length;
  }
}

TEST(Vector, SphericalAngles) {
  // Azimuth turns from +x towards +y and stays non-negative, so (0,-2,0) gives three quarters of a
  // turn, not minus one quarter. On the z axis, where it has no meaning, it is 0.
  struct Case {
    Vector v;
    float azimuth, inclination;
  } cases[] = {
      {Vector(1, 0, 0), 0, kHalfPi},
      {Vector(0, 2, 0), kHalfPi, kHalfPi},
      {Vector(0, -2, 0), 3 * kHalfPi, kHalfPi},
      {Vector(-1, 0, 0), math::kPi, kHalfPi},
      {Vector(0, 0, 3), 0, 0},
      {Vector(0, 0, -3), 0, math::kPi},
      {Vector(0.00005f, 0.00005f, 0), 0, 0},  // too short for angles
      {Vector(1, 0, 1), 0, math::kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.v.azimuth(), c.azimuth, 1e-5) << c.v;
    EXPECT_NEAR(c.v.inclination(), c.inclination, 1e-5) << c.v;
  }
}

TEST(Vector, SetAzimuthAndInclinationKeepTheLength) {
  Vector v(2, 0, 0);
  v.setAzimuth(kHalfPi);
  EXPECT_TRUE(near(v, Vector(0, 2, 0)));
  // On the z axis there is no horizontal part to turn, so a new azimuth leaves the vector alone.
  Vector pole(0, 0, 3);
  pole.setAzimuth(kHalfPi);
  EXPECT_TRUE(near(pole, Vector(0, 0, 3)));
  Vector wrapped(2, 0, 0);
  wrapped.setAzimuth(math::kTwoPi + kHalfPi);
  EXPECT_TRUE(near(wrapped, Vector(0, 2, 0)));
  Vector negative(2, 0, 0);
  negative.setAzimuth(-kHalfPi);  // used as it is
  EXPECT_TRUE(near(negative, Vector(0, -2, 0)));
  // The azimuth of a vertical vector counts as 0, so tilting it by a quarter turn lands on +x.
  Vector tilt(0, 0, 2);
  tilt.setInclination(kHalfPi);
  EXPECT_TRUE(near(tilt, Vector(2, 0, 0)));
  Vector side(0, 3, 0);
  side.setInclination(0);
  EXPECT_TRUE(near(side, Vector(0, 0, 3)));
}

TEST(Vector, RotateSpherical) {
  // In the first case the inclination grows from a quarter turn to three quarters; its sine is -1,
  // which flips x. Three full turns add up to about 18.8, below the limit of 100, so they wrap
  // normally instead of resetting to 0.
  struct Case {
    Vector in;
    float dAzimuth, dInclination;
    Vector out;
  } cases[] = {
      {Vector(1, 0, 0), 0, math::kPi, Vector(-1, 0, 0)},  // over the pole
      {Vector(1, 0, 0), 150, 0, Vector(1, 0, 0)},         // azimuth sum beyond 100 becomes 0
      {Vector(1, 0, 0), -150, 0, Vector(1, 0, 0)},
      {Vector(1, 0, 0), kHalfPi, 0, Vector(0, 1, 0)},
      {Vector(1, 0, 0), -kHalfPi, 0, Vector(0, -1, 0)},
      {Vector(1, 0, 0), 0, -kHalfPi, Vector(0, 0, 1)},
      {Vector(0, 2, 0), 3 * math::kTwoPi, 0, Vector(0, 2, 0)},
  };
  for (const Case& c : cases) {
    Vector v = c.in;
    v.rotateSpherical(c.dAzimuth, c.dInclination);
    EXPECT_TRUE(near(v, c.out)) << c.in << " by (" << c.dAzimuth << ", " << c.dInclination << ")";
  }
}

TEST(Vector, HugeAnglesDoNotHang) {
  const auto start = std::chrono::steady_clock::now();
  // Reducing such angles by repeated subtraction would never end: floats near 3e9 are 256 apart,
  // so taking away one turn leaves the value unchanged.
  for (float huge : {1e30f, -1e30f, 3e9f}) {
    Vector v(1, 0, 0);
    v.setAzimuth(huge);
    v = Vector(1, 0, 0);
    v.setInclination(huge);
    v = Vector(1, 0, 0);
    v.rotateSpherical(huge, huge);
    // Only the length is checked, because at this size the rounding error exceeds a full turn and
    // the direction means nothing.
    EXPECT_NEAR(v.length(), 1.0f, 1e-5);
  }
  Vector v(1, 0, 0);
  v.rotateSpherical(INFINITY, 0);  // an infinite azimuth sum becomes 0
  EXPECT_TRUE(near(v, Vector(1, 0, 0)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Vector, RotateAboutAnAxis) {
  // Positive angles follow the right-hand rule: x goes to y about the up axis. A third of a turn
  // about (1,1,1) cycles (1,2,3) into (3,1,2), which fails if a component is overwritten before
  // the others have been computed from it.
  struct Case {
    Vector axis, in;
    float angle;
    Vector out;
  } cases[] = {
      {Vector::UP, Vector(1, 0, 0), kHalfPi, Vector(0, 1, 0)},
      {Vector(0, 0, 5), Vector(1, 0, 0), kHalfPi, Vector(0, 1, 0)},  // the axis length does not matter
      {Vector::FORWARD, Vector(0, 0, 1), kHalfPi, Vector(0, -1, 0)},
      {Vector(1, 1, 1), Vector(1, 2, 3), math::kTwoPi / 3, Vector(3, 1, 2)},  // every component read first
      {Vector::UP, Vector(1, 2, 3), 0, Vector(1, 2, 3)},
  };
  for (const Case& c : cases) {
    Vector v = c.in;
    c.axis.rotate(v, c.angle);
    EXPECT_TRUE(near(v, c.out)) << c.in << " about " << c.axis;
  }
  float m[9];
  Vector::UP.rotationMatrix(m, kHalfPi);
  // Each row is the image of one axis: (1,0,0) times this matrix gives (0,1,0), as rotate does.
  const float expected[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << "m" << i;
}

TEST(Vector, TransformAndQuantize) {
  const float m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  XyzSet s(1, 0, -1);
  // For x this is 1*1 + 0*4 - 1*7 = -6. Treating s as a column would give 1 - 3 = -2 instead.
  s.transform(m);  // row vector times the matrix
  EXPECT_EQ(s, XyzSet(-6, -6, -6));

  // The grid step is 1/16384 and halves go up, so 0.5 steps become 1 and -0.5 steps become 0.
  // Likewise 0.3 is 4915.2 steps and becomes 4915.
  XyzSet q(0.5f / 16384, -0.5f / 16384, 1);
  q.quantize();
  EXPECT_EQ(q, XyzSet(1.0f / 16384, 0, 1));
  XyzSet r(0.3f, -2.00001f, 1.0f / 3);
  r.quantize();
  EXPECT_EQ(r, XyzSet(4915.0f / 16384, -32768.0f / 16384, 5461.0f / 16384));
}

TEST(Vector, PrintedForms) {
  EXPECT_EQ(printed(Point(1, 2.5f, -3)), "Point: (1,2.5,-3)");
  EXPECT_EQ(printed(Vector(1, 2.5f, -3)), "(1,2.5,-3)");
  EXPECT_EQ(printed(XyzSet(1, 2.5f, -3)), "XyzSet: (1,2.5,-3)");
  // Numbers print with the stream's default of six significant digits, so larger or finer values
  // lose some.
  EXPECT_EQ(printed(Vector(1.0f / 3, 1e-5f, 1234567)), "(0.333333,1e-05,1.23457e+06)");
}

TEST(Vector, ReadsItsTextForm) {
  // Blanks, tabs and line ends are skipped before each part. A failed read must leave the target
  // at (7,8,9), even when only the closing bracket is wrong, so nothing may be stored before the
  // whole text has matched.
  struct Case {
    const char* text;
    bool ok;
    Vector out;
  } cases[] = {
      {"(1,2,3)", true, Vector(1, 2, 3)},
      {"  ( 1 ,\t2 ,\n 3 )", true, Vector(1, 2, 3)},
      {"(-1.5,2e2,0.125)", true, Vector(-1.5f, 200, 0.125f)},
      {"(1,2", false, Vector(7, 8, 9)},
      {"[1,2,3]", false, Vector(7, 8, 9)},
      {"(1;2;3)", false, Vector(7, 8, 9)},
      {"(1,2,3]", false, Vector(7, 8, 9)},
      {"(x,2,3)", false, Vector(7, 8, 9)},
      {"", false, Vector(7, 8, 9)},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    Vector v(7, 8, 9);
    in >> v;
    EXPECT_EQ(!in.fail(), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.out) << '"' << c.text << '"';
  }
  // Reading stops right after the closing bracket, which leaves the second vector for the next
  // read.
  std::istringstream two("(1,2,3) (4,5,6)");
  Vector a, b;
  EXPECT_TRUE(two >> a >> b);
  EXPECT_EQ(a, Vector(1, 2, 3));
  EXPECT_EQ(b, Vector(4, 5, 6));
}

TEST(Vector, TextRoundTrip) {
  // Every component has at most six significant digits, so printing loses nothing and == can hold.
  // A value such as 1234567 would not come back the same.
  const Vector values[] = {Vector(1, 2.5f, -3), Vector(0, -0.125f, 1e-05f), Vector(123456, -654321, 0.5f),
                           Vector::ZERO, Vector(3.14159f, -2.71828f, 1.41421f)};
  for (const Vector& v : values) {
    std::istringstream in(printed(v));
    Vector back(9, 9, 9);
    ASSERT_TRUE(in >> back) << printed(v);
    EXPECT_EQ(back, v) << printed(v);
  }
}
