/*
 * Builds planes with a unit normal and prints them.
 */
#include "util/Plane.h"

#include "util/ErrorLog.h"

#include <ostream>

Plane::Plane(const math::Point& p1, const math::Point& p2, const math::Point& p3)
    : normal(math::cross(p2 - p1, p3 - p1)) {
  normal.normalize();
  d = -math::dot(normal, p1);
}

Plane::Plane(const math::Vector& n, float dist) : normal(n), d(dist) {
  // The negated test also catches a NaN length.
  if (!(normal.length() > kMinNormalLength)) {
    ErrorLog::printError(
        "Plane::Plane(Vector, Float): Normal is too small (degenerate?)...setting vector to East.  FIX ME!\n");
    normal = math::Vector::FORWARD;
  }
  // d is divided by the old length before normalising loses it: normal (0,0,2) with d -6 becomes
  // (0,0,1) with d -3, still the plane z = 3.
  d /= normal.length();
  normal.normalize();
}

std::ostream& operator<<(std::ostream& out, const Plane& plane) {
  return out << "Plane[" << plane.normal.x << ',' << plane.normal.y << ',' << plane.normal.z << ',' << plane.d << ']';
}
