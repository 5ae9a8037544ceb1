#ifndef QV_UTIL_VECTOR_H
#define QV_UTIL_VECTOR_H

#include "util/Point.h"
#include "util/XyzSet.h"

#include <cmath>
#include <iosfwd>

namespace math {

// A direction or displacement. The default vector is the unit forward axis
// (1,0,0), not zero: a vector meant to be zero must be set so. World axes:
// +X forward, +Y left, +Z up.
class Vector : public XyzSet {
public:
  static const Vector UP;
  static const Vector DOWN;
  static const Vector LEFT;
  static const Vector RIGHT;
  static const Vector FORWARD;
  static const Vector BACKWARD;
  static const Vector ZERO;

  // normalizeSafe gives zero when 1 / length reaches this (length <= 0.00001).
  static constexpr float kSafeInverseLength = 100000.0f;
  // isNormalized accepts squared lengths in [kMinUnitSquared, kMaxUnitSquared].
  static constexpr float kMinUnitSquared = 0.98f;
  static constexpr float kMaxUnitSquared = 1.02f;
  // Below this length (or horizontal length) the spherical angles are 0.
  static constexpr float kMinSphericalLength = 0.0001f;

  constexpr Vector() : XyzSet(1.0f, 0.0f, 0.0f) {}
  constexpr Vector(float ax, float ay, float az) : XyzSet(ax, ay, az) {}
  constexpr Vector(const XyzSet& other) : XyzSet(other) {}  // NOLINT: also from a point
  // The displacement from one point to another (to - from).
  constexpr Vector(const Point& from, const Point& to) : XyzSet(to.x - from.x, to.y - from.y, to.z - from.z) {}

  Vector operator+(const Vector& other) const { return Vector(x + other.x, y + other.y, z + other.z); }
  Vector operator-(const Vector& other) const { return Vector(x - other.x, y - other.y, z - other.z); }
  Vector operator*(float k) const { return Vector(x * k, y * k, z * k); }
  Vector operator/(float k) const { return Vector(x / k, y / k, z / k); }
  Vector operator-() const { return negate(); }
  Vector negate() const { return Vector(-x, -y, -z); }
  Vector& operator+=(const XyzSet& other) {
    XyzSet::operator+=(other);
    return *this;
  }
  Vector& operator-=(const XyzSet& other) {
    XyzSet::operator-=(other);
    return *this;
  }
  Vector& operator*=(float k) {
    XyzSet::operator*=(k);
    return *this;
  }
  Vector& operator/=(float k) {
    XyzSet::operator/=(k);
    return *this;
  }
  bool operator==(const Vector& other) const { return XyzSet::operator==(other); }
  bool operator!=(const Vector& other) const { return !(*this == other); }

  float lengthSquared() const { return squaredLength(); }
  float length() const { return std::sqrt(squaredLength()); }

  // Scales to unit length; a zero vector becomes non-finite.
  void normalize() {
    const float k = 1.0f / std::sqrt(squaredLength());
    XyzSet::operator*=(k);
  }
  // Scales to unit length; a vector of length 0.00001 or less becomes zero.
  void normalizeSafe() {
    const float k = 1.0f / std::sqrt(squaredLength());
    if (k >= kSafeInverseLength) {
      set(0.0f, 0.0f, 0.0f);
    } else {
      XyzSet::operator*=(k);
    }
  }
  bool isNormalized() const {
    const float squared = squaredLength();
    return squared >= kMinUnitSquared && squared <= kMaxUnitSquared;
  }
  // normalizeSafe, then scaled to the length; a zero vector stays zero.
  void setLength(float length) {
    normalizeSafe();
    XyzSet::operator*=(length);
  }

  // Spherical angles: azimuth in the X-Y plane from +X towards +Y, in
  // [0, 2pi); inclination from +Z.
  float azimuth() const;
  float inclination() const;
  void setAzimuth(float azimuth);
  void setInclination(float inclination);
  void rotateSpherical(float dAzimuth, float dInclination);

  // The 3x3 matrix (nine values, row-major, for the row-vector product) of
  // the right-handed rotation by the angle about this vector as axis. The
  // axis is divided by its length first, without a guard for zero.
  void rotationMatrix(float* m, float angle) const;
  // Turns v by the angle about this vector as axis.
  void rotate(XyzSet& v, float angle) const {
    float m[9];
    rotationMatrix(m, angle);
    v.transform(m);
  }

  Point toPoint() const { return Point(x, y, z); }
};

inline constexpr Vector Vector::UP{0.0f, 0.0f, 1.0f};
inline constexpr Vector Vector::DOWN{0.0f, 0.0f, -1.0f};
inline constexpr Vector Vector::LEFT{0.0f, 1.0f, 0.0f};
inline constexpr Vector Vector::RIGHT{0.0f, -1.0f, 0.0f};
inline constexpr Vector Vector::FORWARD{1.0f, 0.0f, 0.0f};
inline constexpr Vector Vector::BACKWARD{-1.0f, 0.0f, 0.0f};
inline constexpr Vector Vector::ZERO{0.0f, 0.0f, 0.0f};

inline float dot(const XyzSet& a, const XyzSet& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector cross(const XyzSet& a, const XyzSet& b) {
  return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline Vector Point::toVector() const { return Vector(x, y, z); }
inline Point operator+(const Point& point, const Vector& offset) { return point + static_cast<const XyzSet&>(offset); }
inline Point operator+(const Vector& offset, const Point& point) { return point + static_cast<const XyzSet&>(offset); }
inline Point operator-(const Point& point, const Vector& offset) {
  return Point(point.x - offset.x, point.y - offset.y, point.z - offset.z);
}

std::ostream& operator<<(std::ostream& out, const Vector& vector);
// Reads "(x,y,z)". On malformed text the stream fails and the vector keeps
// its value.
std::istream& operator>>(std::istream& in, Vector& vector);

}  // namespace math

#endif
