#ifndef QV_UTIL_QUATERNION_H
#define QV_UTIL_QUATERNION_H

#include "util/Vector.h"

namespace math {

class Matrix3;
class Matrix4;

// A rotation quaternion (x, y, z, w), used to interpolate keyframe and
// camera-rail orientations. The default is the identity (0,0,0,1).
class Quaternion {
public:
  // slerp falls back to linear weights when 1 - cos(theta) is this small.
  static constexpr float kSlerpLinearLimit = 0.00001f;
  // axis() divides by sqrt(1 - w^2) only when it is at least this large.
  static constexpr float kMinAxisDivisor = 0.0005f;

  constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
  constexpr Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  // The vector's components and w, taken as they are.
  constexpr Quaternion(const Vector& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
  // The rotation of a Matrix3 (column-vector product); toMatrix4 and
  // toMatrix3 turn it back into the same rotation.
  explicit Quaternion(const Matrix3& m);

  // (s axis, cos(angle / 2)) with s = sin(angle / 2), normalised. Under the
  // convention of the Matrix3 conversion this is the turn by -angle: its
  // toMatrix4 turns vectors by -angle about the axis.
  void setAxisAngle(const Vector& axis, float angle);

  // The rotation array R0 (sixteen values, row-major, zero translation).
  void fillMatrix(float* m) const;
  // R0 set into the matrix and its 3x3 block transposed, for the row-vector
  // product of Matrix4.
  void toMatrix4(Matrix4& m) const;
  // R0's 3x3 block, for the column-vector product of Matrix3.
  Matrix3 toMatrix3() const;

  // Spherical interpolation weighted towards q1: q1 at t = 1, q2 at t = 0.
  // The result is not normalised.
  static Quaternion slerp(const Quaternion& q1, const Quaternion& q2, float t);

  Quaternion conjugate() const { return Quaternion(-x, -y, -z, w); }
  float length() const;
  void normalize();  // no guard for length 0
  Vector axis() const;
  float angle() const;

  float x;
  float y;
  float z;
  float w;
};

}  // namespace math

#endif
