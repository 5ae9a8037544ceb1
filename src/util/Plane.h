#ifndef QV_UTIL_PLANE_H
#define QV_UTIL_PLANE_H

#include "util/Point.h"
#include "util/Vector.h"

#include <iosfwd>

// A plane for clip volumes and portals: the points p with normal . p + d = 0,
// the normal of unit length.
class Plane {
public:
  // A normal no longer than this is degenerate and replaced by +X.
  static constexpr float kMinNormalLength = 0.000001f;

  Plane() = default;
  // Through three points; the normal points to the side from which they
  // appear counter-clockwise. Points on one line give a non-finite normal.
  Plane(const math::Point& p1, const math::Point& p2, const math::Point& p3);
  // From a normal of any length and the matching d; the set of points stays.
  Plane(const math::Vector& normal, float d);

  // Signed distance, positive on the side the normal points to.
  float distance(const math::XyzSet& p) const { return math::dot(normal, p) + d; }
  bool isInFront(const math::XyzSet& p) const { return distance(p) > 0.0f; }

  math::Vector normal;
  float d = 0.0f;
};

std::ostream& operator<<(std::ostream& out, const Plane& plane);

#endif
