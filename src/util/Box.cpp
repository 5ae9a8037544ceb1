/*
 * Computes corners, bounding radius and union for an oriented box. merge builds on getCorner for
 * the two opposite corners of each box and then on computeRadius.
 */
#include "util/Box.h"

#include <algorithm>
#include <cmath>

namespace math {

Point& Box::getCorner(int flags, Point& out) const {
  const float h0 = (flags & kNegateAxis0) ? -halfExtent[0] : halfExtent[0];
  const float h1 = (flags & kNegateAxis1) ? -halfExtent[1] : halfExtent[1];
  const float h2 = (flags & kNegateAxis2) ? -halfExtent[2] : halfExtent[2];
  out = center;
  out += axis[0] * h0;
  out += axis[1] * h1;
  out += axis[2] * h2;
  return out;
}

void Box::merge(const Box& other) {
  // Flag value 7 sets all three negate bits (4 + 2 + 1), giving the corner opposite to 0.
  constexpr int kHighCorner = 0;
  constexpr int kLowCorner = kCornerCount - 1;
  Point high;
  Point low;
  Point otherHigh;
  Point otherLow;
  getCorner(kHighCorner, high);
  getCorner(kLowCorner, low);
  other.getCorner(kHighCorner, otherHigh);
  other.getCorner(kLowCorner, otherLow);
  const Point top(std::max(high.x, otherHigh.x), std::max(high.y, otherHigh.y), std::max(high.z, otherHigh.z));
  const Point bottom(std::min(low.x, otherLow.x), std::min(low.y, otherLow.y), std::min(low.z, otherLow.z));
  // Along one coordinate, -1 to 1 merged with 2 to 4 gives centre 1.5 and half size 2.5.
  center = (top + bottom) / 2.0f;
  const XyzSet half = (top - bottom) / 2.0f;
  halfExtent[0] = half.x;
  halfExtent[1] = half.y;
  halfExtent[2] = half.z;
  // Must come after the half extents, which it is computed from.
  radius = computeRadius();
}

float Box::computeRadius() const {
  return std::sqrt(halfExtent[0] * halfExtent[0] + halfExtent[1] * halfExtent[1] + halfExtent[2] * halfExtent[2]);
}

}  // namespace math
