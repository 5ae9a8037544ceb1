#ifndef QV_GRAPHICS_CURVES_CATMULLROM_H
#define QV_GRAPHICS_CURVES_CATMULLROM_H

// A timed Catmull-Rom spline of cubic Bezier segments: it passes through
// its points at their times, with tangents that weigh the unequal time
// steps, and it can close into a loop whose period runs from the first time
// to the last (the last point is then replaced by the first). A looping
// curve without a period (one point, or all times equal) behaves as an
// open one. Every change rebuilds all segments; evaluation changes nothing.
#include "graphics/curves/BezierCurve.h"
#include "graphics/curves/SizableVector.h"

#include <vector>

class CatmullRom {
public:
  CatmullRom() = default;

  // Appends the point at its time (the caller keeps times non-decreasing).
  void addPoint(const SizableVector& point, float time);
  void removeLastPoint();
  // Drops points, times and segments; the flags stay.
  void clear();
  void setLooping(bool looping);
  bool isLooping() const { return mLooping; }
  // Takes effect at the next rebuild.
  void setNormalizeHandles(bool normalize) { mNormalizeHandles = normalize; }

  int getNumPoints() const { return static_cast<int>(mPoints.size()); }
  const SizableVector& getPoint(int i) const { return mPoints[static_cast<size_t>(i)]; }
  float getTime(int i) const { return mTimes[static_cast<size_t>(i)]; }
  const BezierCurve& getSegment(int i) const { return mSegments[static_cast<size_t>(i)]; }

  bool isOnCurve(float t) const;
  // The time folded into the first period of a looping curve.
  float wrapTime(float t) const;
  // The segment of the time, -1 before the curve.
  int findSegment(float t) const;
  // The time's place within its segment, 0 to 1.
  float segmentParameter(float t) const;
  // The point at the time; off the curve the message, the assertion
  // "false" and the empty vector.
  SizableVector evaluate(float t) const;

private:
  void rebuild();
  // Looping with a period to loop over.
  bool closes() const;

  std::vector<BezierCurve> mSegments;
  std::vector<SizableVector> mPoints;
  std::vector<float> mTimes;
  bool mLooping = false;
  bool mNormalizeHandles = false;
};

#endif
