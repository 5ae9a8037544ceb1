/*
 * Checks the curve mathematics from the bottom up: polynomials and Bernstein coefficients, then
 * vectors of variable size, then one Bezier curve, and last a Catmull-Rom spline through timed
 * points. The spline joins neighbouring points with Bezier segments; evaluating it picks a segment
 * by time, turns the time into a parameter from 0 to 1 and evaluates that segment. A time off the
 * spline gives a vector of size 0 together with an assertion and a log line, which the recorders
 * set up inside a test collect.
 */
#include "graphics/curves/BezierBasis.h"
#include "graphics/curves/BezierCurve.h"
#include "graphics/curves/CatmullRom.h"
#include "graphics/curves/Polynomial.h"
#include "graphics/curves/SizableVector.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A size mismatch is fatal and returns from this helper at once, so the loop below does not index
// past the shorter vector; the calling test carries on.
void expectNear(const SizableVector& a, const SizableVector& b, float tolerance = 1e-5f) {
  ASSERT_EQ(a.getSize(), b.getSize());
  for (int i = 0; i < a.getSize(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

}  // namespace

TEST(Curves, PolynomialsAndTheBernsteinBasis) {
  Polynomial<long> p;
  EXPECT_EQ(p.evaluate(3.0), 0.0L);
  // Coefficients run from the constant term upwards, so this is (1 - t)^3, which is 0.125 at 0.5.
  p.setCoefficients({1, -3, 3, -1});
  EXPECT_EQ(static_cast<double>(p.evaluate(0.5)), 0.125);
  EXPECT_EQ(p.degree(), 3);
  // 3t(1 - t)^2 expands to 3t - 6t^2 + 3t^3, hence the 0 in the constant place.
  EXPECT_EQ(BezierBasis<long>(1, 3).getCoefficients(), (std::vector<int32_t>{0, 3, -6, 3}));
  EXPECT_EQ(BezierBasis<long>(0, 3).getCoefficients(), (std::vector<int32_t>{1, -3, 3, -1}));
  EXPECT_EQ(BezierBasis<long>(3, 3).getCoefficients(), (std::vector<int32_t>{0, 0, 0, 1}));
  EXPECT_EQ(BezierBasis<long>::binomial(5, 2), 6);
  Polynomial<long> q;
  q.setCoefficients({1, 1});
  // Multiplying by 1 + t raises the degree from 3 to 4. The t^2 terms cancel, 3 - 3, and the zero
  // keeps its place.
  p *= q;
  EXPECT_EQ(p.getCoefficients(), (std::vector<int32_t>{1, -2, 0, 2, -1}));
}

TEST(Curves, SizableVectorsOfUnequalSizeAreAssertedAndCombinedWhereTheyMeet) {
  qvtest::AssertRecorder asserts;
  SizableVector a{1, 2, 3};
  // The two shared components are added and the third keeps its 3; the mismatch raises one
  // assertion, not one per component.
  a += SizableVector{10, 20};
  EXPECT_EQ(a, (SizableVector{11, 22, 3}));
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "curves/SizableVector");
  EXPECT_EQ(asserts.assertions()[0].condition, "other.size == size");
}

TEST(Curves, ABezierCurveRunsFromItsFirstToItsLastPoint) {
  BezierCurve curve;
  EXPECT_EQ(curve.evaluate(0.5f).getSize(), 0);
  // Evenly spaced control points on a line reduce the cubic to (3t, 6t), so the middle is (1.5,
  // 3).
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) curve.addPoint(SizableVector{x, 2 * x});
  expectNear(curve.evaluate(0), SizableVector{0, 0});
  expectNear(curve.evaluate(1), SizableVector{3, 6});
  expectNear(curve.evaluate(0.5f), SizableVector{1.5f, 3});
  curve.removeLastPoint();
  expectNear(curve.evaluate(1), SizableVector{2, 4});
}

TEST(Curves, TwoPointsMakeOneSegmentWithHandlesASixthInward) {
  CatmullRom curve;
  curve.addPoint(SizableVector{0, 0, 0}, 0);
  // A sixth of the step (6, 0, 12) is (1, 0, 2), added to the first point and taken from the last.
  curve.addPoint(SizableVector{6, 0, 12}, 2);
  ASSERT_EQ(curve.getNumPoints(), 2);
  const BezierCurve& segment = curve.getSegment(0);
  expectNear(segment.getPoint(1), SizableVector{1, 0, 2});
  expectNear(segment.getPoint(2), SizableVector{5, 0, 10});
  expectNear(curve.evaluate(0), SizableVector{0, 0, 0});
  // The times span 0 to 2, so time 1 is parameter 0.5 of the only segment.
  expectNear(curve.evaluate(1), segment.evaluate(0.5f));
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  EXPECT_EQ(curve.evaluate(2).getSize(), 0) << "the last time is off the curve";
  EXPECT_EQ(log.lines()[0],
            "CatmullRom(2.000000): value is not on curve with 2 points, parameter from 0.000000 to 2.000000");
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].condition, "false");
  log.clear();
  CatmullRom empty;
  EXPECT_EQ(empty.evaluate(0).getSize(), 0);
  EXPECT_EQ(log.lines()[0], "CatmullRom(0.000000): value is not on curve because the curve is degenerate (no points).");
}

TEST(Curves, InteriorHandlesLieAThirdOfTheTimeAlongTheTangent) {
  CatmullRom curve;
  // The middle tangent is (2 - 0) / (2 - 0) = 1 per unit of time, and each segment lasts one unit,
  // so the handles sit 1/3 away.
  for (float x : {0.0f, 1.0f, 2.0f}) curve.addPoint(SizableVector{x}, x);
  expectNear(curve.getSegment(0).getPoint(2), SizableVector{1 - 1.0f / 3});
  expectNear(curve.getSegment(1).getPoint(1), SizableVector{1 + 1.0f / 3});
  // Unequal steps: times 0, 1, 3 put the handles at 1/9 and 2/9 of D.
  CatmullRom uneven;
  uneven.addPoint(SizableVector{0}, 0);
  uneven.addPoint(SizableVector{1}, 1);
  uneven.addPoint(SizableVector{4}, 3);
  expectNear(uneven.getSegment(0).getPoint(2), SizableVector{1 - 4.0f / 9});
  expectNear(uneven.getSegment(1).getPoint(1), SizableVector{1 + 8.0f / 9});
}

TEST(Curves, ALoopingCurveRepeatsOverItsPeriodAndClosesOnItsFirstPoint) {
  // Points go to an open curve first: closing replaces the last point.
  CatmullRom curve;
  const float times[] = {0, 1, 2, 4};
  const float xs[] = {0, 3, 5, 9};
  for (int i = 0; i < 4; ++i) curve.addPoint(SizableVector{xs[i], 1, -xs[i]}, times[i]);
  const SizableVector openAtOne = curve.evaluate(1);
  curve.setLooping(true);
  expectNear(curve.evaluate(1), openAtOne);  // still through its points
  expectNear(curve.getPoint(3), curve.getPoint(0));
  // The period is 4 - 0 = 4, so 5 folds to 1, -1 to 3, and 4 itself to 0.
  expectNear(curve.evaluate(5), curve.evaluate(1));
  expectNear(curve.evaluate(-1), curve.evaluate(3));
  expectNear(curve.evaluate(4), SizableVector{0, 1, 0});
  expectNear(curve.evaluate(-4e6f), curve.evaluate(0), 1e-3f);  // folded at once, far before the start
  EXPECT_TRUE(curve.isOnCurve(100));
  curve.clear();
  EXPECT_TRUE(curve.isLooping()) << "clear keeps the flag";
  curve.addPoint(SizableVector{0, 0, 0}, 0);
  // With the flag still set, the point given as (1, 0, 0) is replaced by the first one as it
  // closes the loop.
  curve.addPoint(SizableVector{1, 0, 0}, 1);
  expectNear(curve.getPoint(1), SizableVector{0, 0, 0});
}

TEST(Curves, ALoopingQuaternionCurveClosesOnTheSideOfItsLastNeighbour) {
  CatmullRom curve;
  curve.addPoint(SizableVector{0, 0, 0, 1}, 0);
  curve.addPoint(SizableVector{0, 0, 0.7071f, 0.7071f}, 1);
  // The dot product with the first quaternion is -0.4, so the closing copy is negated. Both signs
  // are the same rotation, but the negated one is the nearer for interpolation.
  curve.addPoint(SizableVector{0, 0, 0.9f, -0.4f}, 2);
  curve.addPoint(SizableVector{0, 0, 0, 1}, 3);
  curve.setLooping(true);
  expectNear(curve.getPoint(3), SizableVector{0, 0, 0, -1});
}

TEST(Curves, EqualTimesAreAcceptedAndTheirSegmentNeverChosen) {
  CatmullRom curve;
  curve.addPoint(SizableVector{0}, 0);
  curve.addPoint(SizableVector{5}, 1);
  curve.addPoint(SizableVector{7}, 1);
  curve.addPoint(SizableVector{9}, 2);
  EXPECT_EQ(curve.findSegment(0.5f), 0);
  // Time 1 ends segment 0 and is both ends of segment 1; the last segment starting there wins, so
  // no parameter is taken over a duration of 0.
  EXPECT_EQ(curve.findSegment(1), 2);
  expectNear(curve.evaluate(1), SizableVector{7});
  EXPECT_EQ(curve.findSegment(-1), -1);
  EXPECT_FLOAT_EQ(curve.segmentParameter(1.5f), 0.5f);
}

TEST(Curves, ALoopWithoutAPeriodBehavesAsAnOpenCurve) {
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  CatmullRom one;
  one.setLooping(true);
  one.addPoint(SizableVector{1, 2, 3}, 5);
  EXPECT_EQ(one.wrapTime(7.5f), 7.5f);
  EXPECT_FALSE(one.isOnCurve(5));
  EXPECT_EQ(one.evaluate(5).getSize(), 0);
  CatmullRom same;
  same.setLooping(true);
  same.addPoint(SizableVector{0, 0, 0}, 1);
  same.addPoint(SizableVector{4, 0, 0}, 1);
  // Both points share time 1, which makes the period 0, and the time comes back unfolded.
  EXPECT_EQ(same.wrapTime(-3), -3.0f);
  expectNear(same.getPoint(1), SizableVector{4, 0, 0});  // nothing to close
  EXPECT_EQ(same.evaluate(1).getSize(), 0);
  EXPECT_EQ(asserts.count(), 2u);
}
