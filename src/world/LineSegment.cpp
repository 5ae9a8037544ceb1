/*
 * Crosses planar segments, stored as start plus direction, with each other and with a horizontal
 * ray.
 */
#include "world/LineSegment.h"

#include "world/CollisionData.h"

namespace {
const float kParallel = 0.00001f;
const float kRayLength = 1000.0f;
}  // namespace

bool LineSegment::intersect(const LineSegment& other, CollisionData& data) const {
  const LineSegment& a = *this;
  const LineSegment& b = other;
  const float det = b.mDX * a.mDY - b.mDY * a.mDX;
  // The determinant also shrinks with the segments' lengths, so very short ones can count as
  // parallel.
  if (det > -kParallel && det < kParallel) return false;
  const float ox = b.mX0 - a.mX0;
  const float oy = b.mY0 - a.mY0;
  // u runs along the other segment, w along this one. (0,0)-(4,0) against (1,-1)-(1,1) gives u =
  // 0.5, w = 0.25 and the point (1, 0).
  const float u = (oy * a.mDX - ox * a.mDY) / det;
  if (u < 0.0f || u > 1.0f) return false;
  const float w = (ox * b.mDY - oy * b.mDX) / (a.mDX * b.mDY - a.mDY * b.mDX);
  if (w < 0.0f || w > 1.0f) return false;
  data.setPoint(math::Point(b.mX0 + u * b.mDX, b.mY0 + u * b.mDY, 0.0f));
  data.setT(u);
  return true;
}

math::Vector LineSegment::getNormal() const {
  math::Vector normal(-mDY, mDX, 0.0f);
  normal.normalizeSafe();
  return normal;
}

bool LineSegment::crossesRay(const math::Point& p) const {
  if (mDY == 0.0f) return false;
  const float v = (p.y - mY0) / mDY;
  if (v < 0.0f || v > 1.0f) return false;
  // The distance from the point to the crossing along +X, as a share of the ray's length; negative
  // means it lies behind.
  const float u = ((p.y - mY0) * mDX - (p.x - mX0) * mDY) / (mDY * kRayLength);
  return u >= 0.0f && u <= 1.0f;
}
