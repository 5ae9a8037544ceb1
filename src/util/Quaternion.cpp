/*
 * Converts rotations between quaternion, matrix and axis-angle form, and blends two of them. The
 * matrix constructor and fillMatrix share one sign convention, so changing the signs in one means
 * changing the other. Both matrix exports start from the array fillMatrix builds and differ in how
 * they lay it out.
 */
#include "util/Quaternion.h"

#include "util/Matrix3.h"
#include "util/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace math {
namespace {

// sqrt(1 - w^2), never of a negative number when rounding puts |w| above 1.
float sineOfHalfAngle(float w) { return std::sqrt(std::max(0.0f, 1.0f - w * w)); }

}  // namespace

Quaternion::Quaternion(const Matrix3& matrix) {
  const float* m = matrix.getData();
  const float trace = m[0] + m[4] + m[8] + 1.0f;
  // For a rotation this sum is 4w^2, so its root gives w, and differences of mirrored entries give
  // the rest. The identity has sum 4, s = 0.25 and w = 1. A half turn about x, diagonal (1,-1,-1),
  // has sum 0 and goes to the next branch, where s = 4, x = 1 and w = 0.
  if (trace > 0.0f) {
    const float s = 0.5f / std::sqrt(trace);
    w = 0.25f / s;
    x = (m[5] - m[7]) * s;
    y = (m[6] - m[2]) * s;
    z = (m[1] - m[3]) * s;
  } else if (m[0] > m[4] && m[0] > m[8]) {
    const float s = 2.0f * std::sqrt(1.0f + m[0] - m[4] - m[8]);
    x = s / 4.0f;
    y = (m[1] + m[3]) / s;
    z = (m[2] + m[6]) / s;
    w = (m[5] - m[7]) / s;
  } else if (m[4] > m[0] && m[4] > m[8]) {
    const float s = 2.0f * std::sqrt(1.0f + m[4] - m[0] - m[8]);
    x = (m[1] + m[3]) / s;
    y = s / 4.0f;
    z = (m[5] + m[7]) / s;
    w = (m[6] - m[2]) / s;
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m[8] - m[0] - m[4]);
    x = (m[2] + m[6]) / s;
    y = (m[5] + m[7]) / s;
    z = s / 4.0f;
    w = (m[1] - m[3]) / s;
  }
  normalize();
}

// The angle is in radians and the axis should have unit length: normalize scales w too, so axis
// (0,0,2) with a quarter turn ends up as about 127 degrees.
void Quaternion::setAxisAngle(const Vector& axis, float angle) {
  const float s = std::sin(angle / 2.0f);
  x = s * axis.x;
  y = s * axis.y;
  z = s * axis.z;
  w = std::cos(angle / 2.0f);
  normalize();
}

// These formulas assume unit length; nothing here divides by the norm.
void Quaternion::fillMatrix(float* m) const {
  m[0] = 1.0f - 2.0f * (y * y + z * z);
  m[1] = 2.0f * (x * y + w * z);
  m[2] = 2.0f * (x * z - w * y);
  m[3] = 0.0f;
  m[4] = 2.0f * (x * y - w * z);
  m[5] = 1.0f - 2.0f * (x * x + z * z);
  m[6] = 2.0f * (y * z + w * x);
  m[7] = 0.0f;
  m[8] = 2.0f * (x * z + w * y);
  m[9] = 2.0f * (y * z - w * x);
  m[10] = 1.0f - 2.0f * (x * x + y * y);
  m[11] = 0.0f;
  m[12] = 0.0f;
  m[13] = 0.0f;
  m[14] = 0.0f;
  m[15] = 1.0f;
}

void Quaternion::toMatrix4(Matrix4& m) const {
  float values[Matrix4::kSize];
  fillMatrix(values);
  m.set(values);
  m.transpose(3);
}

Matrix3 Quaternion::toMatrix3() const {
  float r[Matrix4::kSize];
  fillMatrix(r);
  // Columns of the 3x3 block of R0.
  return Matrix3(Vector(r[0], r[4], r[8]), Vector(r[1], r[5], r[9]), Vector(r[2], r[6], r[10]));
}

Quaternion Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t) {
  float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  float sign = 1.0f;
  // q and -q are the same rotation, so a negative cosine flips q2 and the blend takes the shorter
  // way round.
  if (c < 0.0f) {
    sign = -1.0f;
    c = -c;
  }
  float a = t;
  float b = sign * (1.0f - t);
  // Close to parallel, sinTheta nears 0 and the division breaks down, so the linear weights stand.
  // This also keeps a cosine rounded above 1 away from the square root.
  if (1.0f - c > kSlerpLinearLimit) {
    const float theta = std::atan2(std::sqrt(1.0f - c * c), c);
    const float sinTheta = std::sin(theta);
    a = std::sin(t * theta) / sinTheta;
    b = sign * std::sin((1.0f - t) * theta) / sinTheta;
  }
  return Quaternion(a * q1.x + b * q2.x, a * q1.y + b * q2.y, a * q1.z + b * q2.z, a * q1.w + b * q2.w);
}

float Quaternion::length() const { return std::sqrt(w * w + x * x + y * y + z * z); }

void Quaternion::normalize() {
  const float k = 1.0f / length();
  x *= k;
  y *= k;
  z *= k;
  w *= k;
}

Vector Quaternion::axis() const {
  float d = sineOfHalfAngle(w);
  // Near the identity the axis is undefined; dividing by 1 returns the tiny components as they
  // are, (0,0,0) for the identity itself.
  if (std::fabs(d) < kMinAxisDivisor) d = 1.0f;
  return Vector(x / d, y / d, z / d);
}

// The sine is never negative, so the result runs from 0 to 2 pi: w = 0 gives pi.
float Quaternion::angle() const { return 2.0f * std::atan2(sineOfHalfAngle(w), w); }

}  // namespace math
