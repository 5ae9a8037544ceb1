#ifndef QV_UTIL_POSITION_H
#define QV_UTIL_POSITION_H

#include "util/Point.h"
#include "util/Vector.h"
#include "util/XyzSet.h"

#include <iosfwd>

namespace math {

class Matrix4;

// The placement of a thing in the world: a point and an orientation given
// by a forward and an up vector (default: the origin, looking along +X with
// +Z up). Up is kept perpendicular to forward whenever it is set through
// setUp; neither vector is normalised by the frame.
class Position {
public:
  // setUp leaves up alone when |up x forward| is below this.
  static constexpr float kMinSideLength = 0.0001f;

  Position() = default;
  // Forward is taken as given; up goes through setUp.
  Position(const Point& point, const Vector& forward, const Vector& up);
  Position(const XyzSet& point, const Vector& forward, const Vector& up);
  Position(float x, float y, float z, const Vector& forward, const Vector& up);
  // Point from the translation row, forward from row 0, up from row 2.
  explicit Position(const Matrix4& m);

  Point& point() { return mPoint; }
  const Point& point() const { return mPoint; }
  Vector& forward() { return mForward; }
  const Vector& forward() const { return mForward; }
  Vector& up() { return mUp; }
  const Vector& up() const { return mUp; }

  void setPoint(const XyzSet& point) { mPoint = point; }
  // Up becomes the part of u perpendicular to forward (scaled by
  // |forward|^2); a u parallel to forward, or zero, changes nothing.
  void setUp(const Vector& u);
  void setForward(const Vector& v) { mForward = v; }
  void setForward(float x, float y, float z) { mForward.set(x, y, z); }
  void setForwardLength(float length) { mForward.setLength(length); }
  void setAzimuth(float azimuth) { mForward.setAzimuth(azimuth); }
  void setInclination(float inclination) { mForward.setInclination(inclination); }

  void translate(const XyzSet& v) { mPoint += v; }
  void translate(float x, float y, float z) { mPoint.add(x, y, z); }
  // Moves the point by the distance along the direction (zero: no move).
  void moveAlong(const Vector& direction, float distance);

  void yaw(float angle);    // forward about up
  void pitch(float angle);  // forward and up about forward x up; positive raises the nose
  void roll(float angle);   // up about forward
  void rotateAbout(const Vector& axis, float angle);
  void rotateSpherical(float dAzimuth, float dInclination);
  void lookAt(const XyzSet& target) { mForward = Vector(mPoint, Point(target)); }
  void lookAt(float x, float y, float z) { lookAt(XyzSet(x, y, z)); }
  // This frame, read as local to the given frame, moved into world
  // coordinates.
  void transformBy(const Position& frame);

  // New frames at the scaled, moved or negated point, with the default
  // orientation.
  Position operator*(float k) const { return at(mPoint * k); }
  Position operator/(float k) const { return at(mPoint / k); }
  Position operator+(const XyzSet& v) const { return at(mPoint + v); }
  Position operator-(const XyzSet& v) const { return at(mPoint - v); }
  Position operator-() const { return at(-mPoint); }

private:
  static Position at(const XyzSet& point);

  Point mPoint;
  Vector mForward = Vector::FORWARD;
  Vector mUp = Vector::UP;
};

// "(x,y,z)>(fx,fy,fz)^(ux,uy,uz)".
std::ostream& operator<<(std::ostream& out, const Position& frame);
// Reads the point, then, when ">" follows, forward, then, when "^" follows,
// up (through setUp). Parts that are absent keep their values. On malformed
// text the stream fails and the frame keeps its value.
std::istream& operator>>(std::istream& in, Position& frame);

}  // namespace math

#endif
