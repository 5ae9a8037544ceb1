#ifndef QV_UTIL_POINT_H
#define QV_UTIL_POINT_H

#include "util/XyzSet.h"

#include <cmath>
#include <iosfwd>

namespace math {

class Vector;

// A position in space; the default point is the origin.
class Point : public XyzSet {
public:
  constexpr Point() = default;
  constexpr Point(float ax, float ay, float az) : XyzSet(ax, ay, az) {}
  constexpr Point(const XyzSet& other) : XyzSet(other) {}  // NOLINT: a triple is a point

  void copyTo(Point& out) const { out = *this; }

  // The point moved by a displacement.
  Point operator+(const XyzSet& offset) const { return Point(x + offset.x, y + offset.y, z + offset.z); }
  Point operator+(const Point& offset) const { return *this + static_cast<const XyzSet&>(offset); }
  // The difference of two points, component-wise, still as a point.
  Point operator-(const XyzSet& other) const { return Point(x - other.x, y - other.y, z - other.z); }
  Point operator-() const { return Point(-x, -y, -z); }
  bool operator==(const Point& other) const { return XyzSet::operator==(other); }
  bool operator!=(const Point& other) const { return !(*this == other); }

  Vector toVector() const;  // defined with Vector
  float length() const { return std::sqrt(squaredLength()); }
};

Point operator+(const Point& point, const Vector& offset);
Point operator+(const Vector& offset, const Point& point);
Point operator-(const Point& point, const Vector& offset);

std::ostream& operator<<(std::ostream& out, const Point& point);

}  // namespace math

// Point and Vector convert into each other; the inline conversions live with
// Vector, so including either header gives both.
#include "util/Vector.h"

#endif
