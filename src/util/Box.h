#ifndef QV_UTIL_BOX_H
#define QV_UTIL_BOX_H

#include "util/Point.h"
#include "util/Vector.h"

namespace math {

// An oriented box: a centre, three local axes and the half sizes along them,
// with the bounding radius as last computed. A plain record shared by the
// collision, visibility and sensing code.
class Box {
public:
  // Flag bits of getCorner that negate one half extent each.
  static constexpr int kNegateAxis0 = 4;
  static constexpr int kNegateAxis1 = 2;
  static constexpr int kNegateAxis2 = 1;
  static constexpr int kCornerCount = 8;

  // centre + (+-h0) axis0 + (+-h1) axis1 + (+-h2) axis2; corner 0 has every
  // sign positive, corner 7 every sign negative.
  Point& getCorner(int flags, Point& out) const;
  // Becomes the box spanned by corner 0 and corner 7 of both boxes, in world
  // coordinates (exact for world-aligned boxes); the axes stay as they are.
  void merge(const Box& other);
  float computeRadius() const;

  Point center;
  Vector axis[3] = {Vector::FORWARD, Vector::LEFT, Vector::UP};
  float halfExtent[3] = {0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
};

}  // namespace math

#endif
