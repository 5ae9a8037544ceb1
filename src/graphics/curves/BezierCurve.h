#ifndef QV_GRAPHICS_CURVES_BEZIERCURVE_H
#define QV_GRAPHICS_CURVES_BEZIERCURVE_H

// A Bezier curve of any degree over its control points.
#include "graphics/curves/BezierBasis.h"
#include "graphics/curves/SizableVector.h"

#include <vector>

class BezierCurve {
public:
  void addPoint(const SizableVector& point);
  void removeLastPoint();
  void clear();
  void rebuildBasis();
  int getNumPoints() const { return static_cast<int>(mControlPoints.size()); }
  const SizableVector& getPoint(int i) const { return mControlPoints[static_cast<size_t>(i)]; }
  // The point at u (0 to 1); the empty vector without control points.
  SizableVector evaluate(float u) const;

private:
  std::vector<SizableVector> mControlPoints;
  std::vector<BezierBasis<long>> mBasis;
};

#endif
