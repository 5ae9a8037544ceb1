#ifndef QV_WORLD_LINESEGMENT_H
#define QV_WORLD_LINESEGMENT_H

#include "util/Point.h"
#include "util/Vector.h"

class CollisionData;

// A segment in the XY plane: its start and its direction (end minus start).
class LineSegment {
public:
  LineSegment() = default;
  // From the two end points.
  LineSegment(float x0, float y0, float x1, float y1) : mX0(x0), mY0(y0), mDX(x1 - x0), mDY(y1 - y0) {}
  virtual ~LineSegment() = default;
  LineSegment(const LineSegment&) = default;
  LineSegment& operator=(const LineSegment&) = default;

  // True when the segments cross (end points included); the data gets the
  // crossing point and its parameter on the other segment. Parallel and
  // collinear segments never cross.
  bool intersect(const LineSegment& other, CollisionData& data) const;
  math::Point pointAt(float t) const { return math::Point(mX0 + t * mDX, mY0 + t * mDY, 0.0f); }
  // The unit normal (-dy, dx); zero for a degenerate segment.
  math::Vector getNormal() const;
  // True when a ray from the point, 1000 units along +X, crosses the
  // segment; horizontal segments never count.
  bool crossesRay(const math::Point& p) const;

  float getX0() const { return mX0; }
  float getY0() const { return mY0; }
  float getDX() const { return mDX; }
  float getDY() const { return mDY; }

private:
  float mX0 = 0.0f;
  float mY0 = 0.0f;
  float mDX = 0.0f;
  float mDY = 0.0f;
};

#endif
