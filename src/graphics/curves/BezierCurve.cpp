/*
 * Evaluates a curve as the sum of its control points, each weighted by its basis polynomial at u.
 * The polynomials depend on the degree, so adding or removing a point rebuilds them all. The two
 * lists therefore keep one length and share an index.
 */
#include "graphics/curves/BezierCurve.h"

void BezierCurve::addPoint(const SizableVector& point) {
  mControlPoints.push_back(point);
  rebuildBasis();
}

void BezierCurve::removeLastPoint() {
  if (mControlPoints.empty()) return;
  mControlPoints.pop_back();
  rebuildBasis();
}

void BezierCurve::clear() {
  mControlPoints.clear();
  mBasis.clear();
}

void BezierCurve::rebuildBasis() {
  mBasis.clear();
  const int degree = static_cast<int>(mControlPoints.size()) - 1;
  for (int i = 0; i <= degree; ++i) mBasis.emplace_back(i, degree);
}

SizableVector BezierCurve::evaluate(float u) const {
  if (mControlPoints.empty()) return SizableVector();
  // Without points the degree is -1 and the loop adds nothing.
  SizableVector result(mControlPoints.front().getSize());
  for (size_t i = 0; i < mControlPoints.size(); ++i) {
    const float weight = static_cast<float>(mBasis[i].evaluate(u));
    result += mControlPoints[i] * weight;
  }
  return result;
}
