/*
 * Checks the 3x3 and 4x4 matrices and the quaternions, and above all that their conventions agree
 * when one is converted into another. Matrix3 multiplies column vectors, while Matrix4 multiplies
 * row vectors and keeps its translation in the last row, so the same numbers turn opposite ways in
 * the two. Expected values are mostly quarter turns about Z, which can be followed by hand.
 * Matrix4 also carries a scaled flag that its comparison ignores, so the flag is tested
 * separately.
 */
#include "util/Angles.h"
#include "util/Box.h"
#include "util/Matrix3.h"
#include "util/Matrix4.h"
#include "util/Position.h"
#include "util/Quaternion.h"

#include "MathExpect.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using math::Matrix3;
using math::Matrix4;
using math::Point;
using math::Position;
using math::Quaternion;
using math::Vector;
using qvtest::near;

namespace {

const float kHalfPi = math::kPi / 2.0f;

// Needs exactly 16 values: more would overrun the array, fewer would leave elements unset. It goes
// through set, so a determinant other than 1 marks the result as scaled.
Matrix4 fromValues(std::initializer_list<float> values) {
  float data[16];
  std::copy(values.begin(), values.end(), data);
  Matrix4 m;
  m.set(data);
  return m;
}

// Works on the raw elements of either matrix type and names the first one that is off. The negated
// test makes NaN fail, and the scaled flag is not looked at.
template <typename Matrix>
testing::AssertionResult nearMatrix(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < Matrix::kSize; ++i) {
    if (!(std::fabs(actual.getData()[i] - expected.getData()[i]) <= tolerance)) {
      return testing::AssertionFailure() << "element " << i << " is " << actual.getData()[i] << ", expected "
                                         << expected.getData()[i];
    }
  }
  return testing::AssertionSuccess();
}

// The rows are the images of the axes: X goes to (0,1,0) and Y to (-1,0,0).
const Matrix4 kTurnZ = fromValues({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});  // +90 degrees about Z

}  // namespace

// Stops the build if either type gains a member that rules out copying it as plain bytes.
static_assert(std::is_trivially_copyable_v<Matrix4> && std::is_trivially_copyable_v<Quaternion>);

TEST(Matrix3, ColumnsFrameAndRotations) {
  const Matrix3 m(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9));
  // The constructor takes columns, but the elements are stored row by row, so 1, 4, 7 come first.
  const float expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.getData()[i], expected[i]);

  // Frame-local X, Y and Z map to forward, left and up of the frame.
  const Matrix3 frame(Position(Point(5, 5, 5), Vector(0, 2, 0), Vector(0, 0, 3)));
  // The frame was given vectors of length 2 and 3 and a point away from the origin; unit results
  // show that lengths are normalised and the point is ignored. Left is up x forward, here
  // (-1,0,0).
  Vector v(1, 0, 0);
  frame.transformVector(v);
  EXPECT_TRUE(near(v, Vector(0, 1, 0)));
  v = Vector(0, 1, 0);
  frame.transformVector(v);
  EXPECT_TRUE(near(v, Vector(-1, 0, 0)));
  v = Vector(0, 0, 1);
  frame.transformVector(v);
  EXPECT_TRUE(near(v, Vector(0, 0, 1)));

  Vector turned(1, 0, 0);
  Matrix3::rotationZ(kHalfPi).transformVector(turned);
  EXPECT_TRUE(near(turned, Vector(0, 1, 0)));
  // The row-vector layout of rotationMatrix turns the other way here.
  Vector back(1, 0, 0);
  Matrix3::rotation(Vector::UP, kHalfPi).transformVector(back);
  EXPECT_TRUE(near(back, Vector(0, -1, 0)));

  Matrix3 t = m;
  t.transpose();
  const float transposed[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.getData()[i], transposed[i]);
  Point p(1, 1, 1);
  m.transformPoint(p);
  // Each coordinate is a row sum: 1+4+7, 2+5+8 and 3+6+9.
  EXPECT_EQ(p, Point(12, 15, 18));
}

TEST(Matrix3, TransformPositionKeepsUpPerpendicular) {
  Position frame(Point(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
  Matrix3::rotationZ(kHalfPi).transformPosition(frame);
  // The frame's point turns about the origin along with its directions.
  EXPECT_TRUE(near(frame.point(), Point(0, 1, 0)));
  EXPECT_TRUE(near(frame.forward(), Vector(0, 1, 0)));
  EXPECT_TRUE(near(frame.up(), Vector(0, 0, 1)));
}

TEST(Matrix4, FromAFrame) {
  const Matrix4 m(Position(Point(1, 2, 3), Vector(1, 0, 0), Vector(0, 0, 1)));
  // An unturned frame gives the identity, with its point in elements 12 to 14.
  EXPECT_EQ(m, fromValues({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
  EXPECT_FALSE(m.isScaled());
  Point p(1, 0, 0);
  m.transformPoint(p);
  EXPECT_EQ(p, Point(2, 2, 3));

  // Rows forward, up x forward, up, all normalised.
  const Matrix4 turned(Position(Point(0, 0, 0), Vector(0, 5, 0), Vector(0, 0, 2)));
  EXPECT_TRUE(nearMatrix(turned, kTurnZ));
}

TEST(Matrix4, MultiplyAppliesThisFirst) {
  Matrix4 m;
  m.setTranslation(1, 0, 0);
  m.multiply(kTurnZ);
  Point origin;
  m.transformPoint(origin);
  // The origin moves to (1,0,0) and is then turned to (0,1,0). In the reverse order it would end
  // at (1,0,0).
  EXPECT_TRUE(near(origin, Point(0, 1, 0)));

  Matrix4 other = kTurnZ;
  other.translate(Vector(1, 0, 0));  // the offset is not turned
  Point p;
  other.transformPoint(p);
  EXPECT_EQ(p, Point(1, 0, 0));

  // Multiplying by itself: two quarter turns.
  Matrix4 twice = kTurnZ;
  // The argument is the matrix being changed, so the product must not read elements it has already
  // overwritten.
  twice.multiply(twice);
  EXPECT_TRUE(nearMatrix(twice, fromValues({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})));

  // A general product, element by element.
  const Matrix4 a = fromValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Matrix4 product = a;
  product.multiply(kTurnZ);
  // First row: 1*0 + 2*(-1) = -2, then 1*1 + 2*0 = 1, while 3 and 4 pass through.
  EXPECT_TRUE(nearMatrix(product, fromValues({-2, 1, 3, 4, -6, 5, 7, 8, -10, 9, 11, 12, -14, 13, 15, 16})));
  EXPECT_TRUE(product.isScaled());  // a's flag carries over
}

TEST(Matrix4, InvertRigidAndScaled) {
  Matrix4 rigid = kTurnZ;
  rigid.setTranslation(3, -4, 5);
  Matrix4 inverse = rigid;
  inverse.invert();
  Matrix4 identity = rigid;
  // The inverse has to undo the translation as well as the turn, or the last row would not come
  // out as zeros.
  identity.multiply(inverse);
  EXPECT_TRUE(nearMatrix(identity, Matrix4()));
  Point p(7, 8, 9);
  rigid.transformPoint(p);
  inverse.transformPoint(p);
  EXPECT_TRUE(near(p, Point(7, 8, 9)));

  Matrix4 scaled;
  scaled.scale(Vector(2, 1, 1));
  EXPECT_TRUE(scaled.isScaled());
  scaled.invert();
  EXPECT_TRUE(nearMatrix(scaled, fromValues({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})));
  // The inverse of a scale is itself a scale, so the flag must survive.
  EXPECT_TRUE(scaled.isScaled());

  // Orthogonal rows with scale, turned and moved.
  Matrix4 mixed = kTurnZ;
  mixed.scale(Vector(2, 3, 0.5f));
  // Sets the translation after scaling, so the offset is exactly (1,2,3) and the inverse has to
  // divide it by the scale.
  mixed.setTranslation(1, 2, 3);
  Matrix4 mixedInverse = mixed;
  mixedInverse.invert();
  Point q(-3, 0.25f, 8);
  mixed.transformPoint(q);
  mixedInverse.transformPoint(q);
  EXPECT_TRUE(near(q, Point(-3, 0.25f, 8), 1e-4f));
}

// set can raise the scaled flag but does not lower it; setIdentity does.
TEST(Matrix4, SetMarksScaleFromTheDeterminant) {
  Matrix4 m;
  m.set(kTurnZ.getData());
  EXPECT_FALSE(m.isScaled());
  // The determinant is 8.
  m.set(fromValues({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}).getData());
  EXPECT_TRUE(m.isScaled());
  m.set(kTurnZ.getData());  // a unit determinant keeps the flag
  EXPECT_TRUE(m.isScaled());
  m.setIdentity();
  EXPECT_FALSE(m.isScaled());
  const float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A mirror keeps all lengths, but its determinant is -1 and not 1, so it counts as scaled.
  m.set(mirror);
  EXPECT_TRUE(m.isScaled());
  m.setIdentity();
  const float nan[16] = {NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // NaN compares false with everything, so the determinant check has to treat it as "not 1".
  m.set(nan);
  EXPECT_TRUE(m.isScaled());
}

TEST(Matrix4, EqualityIgnoresTheScaledFlag) {
  Matrix4 a;
  Matrix4 b;
  // Scaling by ones raises the flag and leaves the elements alone, which separates the two for the
  // comparison.
  b.scale(Vector(1, 1, 1));
  EXPECT_TRUE(b.isScaled());
  EXPECT_TRUE(a == b);
  b.translate(0, 0, 1);
  EXPECT_TRUE(a != b);
}

TEST(Matrix4, TransposeAndTransforms) {
  Matrix4 m = fromValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Matrix4 three = m;
  three.transpose(3);
  // Size 3 swaps within the upper left block; the last row and last column keep their places.
  EXPECT_EQ(three, fromValues({1, 5, 9, 4, 2, 6, 10, 8, 3, 7, 11, 12, 13, 14, 15, 16}));
  Matrix4 four = m;
  four.transpose(4);
  EXPECT_EQ(four, fromValues({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
  {
    qvtest::AssertRecorder asserts;
    Matrix4 bad = m;
    bad.transpose(5);
    EXPECT_EQ(asserts.count(), 1u);
    // A size other than 3 or 4 raises one assertion and then acts like 4.
    EXPECT_EQ(bad, four);
  }

  Matrix4 move = kTurnZ;
  move.setTranslation(Vector(10, 0, 0));
  Vector v(1, 0, 0);
  // Vectors are directions, so the translation of 10 must not show. translatePoint is the
  // counterpart: it adds the offset without turning.
  move.rotateVector(v);
  EXPECT_TRUE(near(v, Vector(0, 1, 0)));
  Point p(1, 0, 0);
  move.translatePoint(p);
  EXPECT_EQ(p, Point(11, 0, 0));

  Position frame(Point(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
  move.transformPosition(frame);
  // (1,0,0) turns to (0,1,0), then moves by 10 to (10,1,0). The two directions are turned but not
  // moved.
  EXPECT_TRUE(near(frame.point(), Point(10, 1, 0)));
  EXPECT_TRUE(near(frame.forward(), Vector(0, 1, 0)));
  EXPECT_TRUE(near(frame.up(), Vector(0, 0, 1)));

  math::Box box;
  box.center = Point(1, 0, 0);
  box.halfExtent[0] = 2;
  box.radius = 2;
  // The box axes turn with the matrix, while half extents and radius are lengths that a rigid move
  // leaves unchanged.
  move.transformBox(box);
  EXPECT_TRUE(near(box.center, Point(10, 1, 0)));
  EXPECT_TRUE(near(box.axis[0], Vector(0, 1, 0)));
  EXPECT_TRUE(near(box.axis[1], Vector(-1, 0, 0)));
  EXPECT_TRUE(near(box.axis[2], Vector(0, 0, 1)));
  EXPECT_EQ(box.halfExtent[0], 2.0f);
  EXPECT_EQ(box.radius, 2.0f);
}

TEST(Quaternion, FromMatrixEveryBranch) {
  EXPECT_TRUE(near(Quaternion(Matrix3()), Quaternion(0, 0, 0, 1)));
  // Half turns have a zero trace sum and take the diagonal branches.
  struct Case {
    Vector column0, column1, column2;
    Quaternion q;
  } halfTurns[] = {
      {Vector(1, 0, 0), Vector(0, -1, 0), Vector(0, 0, -1), Quaternion(1, 0, 0, 0)},
      {Vector(-1, 0, 0), Vector(0, 1, 0), Vector(0, 0, -1), Quaternion(0, 1, 0, 0)},
      {Vector(-1, 0, 0), Vector(0, -1, 0), Vector(0, 0, 1), Quaternion(0, 0, 1, 0)},
  };
  for (const Case& c : halfTurns) EXPECT_TRUE(near(Quaternion(Matrix3(c.column0, c.column1, c.column2)), c.q));

  // Any rotation comes back from its quaternion, in every branch.
  const Vector axes[] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, 2, 3), Vector(-3, 1, 0.5f)};
  for (const Vector& axis : axes) {
    // Angles near pi, such as 3.1, bring w close to 0, where dividing by it would lose precision.
    // Matrices are compared instead of quaternions because q and -q describe the same rotation.
    for (float angle : {0.3f, 1.5f, 2.9f, 3.1f, -2.0f}) {
      // Some axes, such as (1,2,3), are not of unit length, so this relies on rotation normalising
      // them.
      const Matrix3 m = Matrix3::rotation(axis, angle);
      const Quaternion q(m);
      EXPECT_NEAR(q.length(), 1.0f, 1e-5);
      EXPECT_TRUE(nearMatrix(q.toMatrix3(), m, 1e-5f)) << axis << " by " << angle;
    }
  }
}

TEST(Quaternion, ToMatrix4KeepsAFramesOrientation) {
  Matrix4 identity;
  // The old translation is there to show that toMatrix4 overwrites the whole matrix.
  identity.translate(1, 2, 3);
  Quaternion().toMatrix4(identity);
  EXPECT_TRUE(nearMatrix(identity, Matrix4()));

  const Position frames[] = {
      Position(Point(0, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)),
      Position(Point(0, 0, 0), Vector(1, 1, 0), Vector(0, 0, 1)),
      Position(Point(0, 0, 0), Vector(0, 0, 1), Vector(-1, 0, 0)),
      Position(Point(0, 0, 0), Vector(-1, 0.2f, 0.3f), Vector(0.1f, 1, 1)),
  };
  for (const Position& frame : frames) {
    Matrix4 m;
    Quaternion(Matrix3(frame)).toMatrix4(m);
    const Position back(m);
    // Vectors read back from the matrix have unit length, so the frame's own are brought to length
    // 1 before comparing. The last frame was given an up that is not perpendicular to forward
    // (their dot product is 0.4); up is therefore taken from the Position, not from the list.
    Vector forward = frame.forward();
    Vector up = frame.up();
    forward.normalize();
    up.normalize();
    EXPECT_TRUE(near(back.forward(), forward)) << frame;
    EXPECT_TRUE(near(back.up(), up)) << frame;
  }
}

TEST(Quaternion, Slerp) {
  Quaternion q1;
  q1.setAxisAngle(Vector::UP, 0.5f);
  Quaternion q2;
  q2.setAxisAngle(Vector::UP, 1.5f);
  // The weight t belongs to the first argument: 1 gives q1 and 0 gives q2. At 0.75 the angle is
  // 0.75*0.5 + 0.25*1.5 = 0.75.
  EXPECT_TRUE(near(Quaternion::slerp(q1, q2, 1), q1));
  EXPECT_TRUE(near(Quaternion::slerp(q1, q2, 0), q2));
  Quaternion half = Quaternion::slerp(q1, q2, 0.5f);
  EXPECT_NEAR(half.angle(), 1.0f, 1e-5);
  EXPECT_NEAR(half.length(), 1.0f, 1e-5);
  Quaternion quarter = Quaternion::slerp(q1, q2, 0.75f);  // weighted towards q1
  EXPECT_NEAR(quarter.angle(), 0.75f, 1e-5);

  // Opposite hemispheres: the shorter way, so t = 0 gives -q2.
  const Quaternion minusQ2(-q2.x, -q2.y, -q2.z, -q2.w);
  EXPECT_TRUE(near(Quaternion::slerp(q1, minusQ2, 0), q2));
  EXPECT_TRUE(near(Quaternion::slerp(q1, minusQ2, 1), q1));
  // No arc lies between q1 and itself or its negative, so dividing by the sine of the angle would
  // give NaN, which near rejects.
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const Quaternion minusQ1(-q1.x, -q1.y, -q1.z, -q1.w);
    EXPECT_TRUE(near(Quaternion::slerp(q1, minusQ1, t), q1)) << t;
    EXPECT_TRUE(near(Quaternion::slerp(q1, q1, t), q1)) << t;
  }
}

TEST(Quaternion, AxisAngleLengthAndConjugate) {
  // Without a turn there is no axis; a zero vector is returned and not the result of dividing by
  // zero.
  EXPECT_TRUE(near(Quaternion().axis(), Vector(0, 0, 0)));
  EXPECT_FLOAT_EQ(Quaternion().angle(), 0.0f);

  Quaternion q;
  q.setAxisAngle(Vector(0, 1, 0), 1.2f);
  EXPECT_NEAR(q.length(), 1.0f, 1e-6);
  EXPECT_TRUE(near(q.axis(), Vector(0, 1, 0)));
  EXPECT_NEAR(q.angle(), 1.2f, 1e-5);
  const Quaternion c = q.conjugate();
  EXPECT_TRUE(near(c, Quaternion(-q.x, -q.y, -q.z, q.w)));

  Quaternion raw(Vector(1, 2, 3), 4);
  EXPECT_TRUE(near(raw, Quaternion(1, 2, 3, 4)));
  // The constructor stores its parts as given: 1 + 4 + 9 + 16 = 30.
  EXPECT_FLOAT_EQ(raw.length(), std::sqrt(30.0f));
  raw.normalize();
  EXPECT_NEAR(raw.length(), 1.0f, 1e-6);
  // acos of a number above 1 is NaN, as is the square root of 1 - w*w once that is negative, so w
  // has to be limited first.
  Quaternion w1(0, 0, 0, 1.0000001f);  // rounding above 1 gives no NaN
  EXPECT_TRUE(std::isfinite(w1.angle()));
  EXPECT_TRUE(std::isfinite(w1.axis().x));
}

TEST(Quaternion, FillMatrix) {
  Quaternion q;
  q.setAxisAngle(Vector::UP, kHalfPi);
  float m[16];
  q.fillMatrix(m);
  // The same layout as kTurnZ: fillMatrix turns by +90 degrees, while toMatrix4 on the same
  // quaternion turns by -90.
  const float r0[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], r0[i], 1e-6) << i;
  // Quaternions follow the convention of the Matrix3 conversion, so the
  // axis-angle quaternion turns the other way as a Matrix4.
  Matrix4 turn;
  q.toMatrix4(turn);
  Vector v(1, 0, 0);
  turn.rotateVector(v);
  EXPECT_TRUE(near(v, Vector(0, -1, 0)));
  Matrix4 fromMatrix3;
  // Starting from a Matrix3 the two conventions cancel out, and the Matrix4 turns the same way as
  // the matrix it came from.
  Quaternion(Matrix3::rotationZ(kHalfPi)).toMatrix4(fromMatrix3);
  v = Vector(1, 0, 0);
  fromMatrix3.rotateVector(v);
  EXPECT_TRUE(near(v, Vector(0, 1, 0)));
}
