#include "util/Vector.h"

#include "util/Angles.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace math {
namespace {

// Angles are wrapped by repeated steps of 2pi, as the game's figures expect.
// Beyond this many turns a step no longer changes a float reliably, so such
// values are reduced with fmod first and the loops stay short.
constexpr float kMaxWrapLoop = 1024.0f * kTwoPi;
// rotateSpherical drops an azimuth sum beyond this many radians to 0.
constexpr float kMaxAzimuthSum = 100.0f;

float reduceHuge(float angle) {
  return (angle > kMaxWrapLoop || angle < -kMaxWrapLoop) ? std::fmod(angle, kTwoPi) : angle;
}

// Subtracts 2pi while the angle is above 2pi.
float wrapAbove(float angle) {
  angle = reduceHuge(angle);
  while (angle > kTwoPi) angle -= kTwoPi;
  return angle;
}

// Brings the angle into [0, 2pi) by whole steps of 2pi.
float wrapInto(float angle) {
  angle = reduceHuge(angle);
  while (angle >= kTwoPi) angle -= kTwoPi;
  while (angle < 0.0f) angle += kTwoPi;
  return angle;
}

float clampUnit(float value) { return std::min(1.0f, std::max(-1.0f, value)); }

bool expect(std::istream& in, char wanted) {
  char c = 0;
  if (in >> c && c == wanted) return true;
  in.setstate(std::ios::failbit);
  return false;
}

}  // namespace

float Vector::inclination() const {
  const float r = length();
  if (r < kMinSphericalLength) return 0.0f;
  const float c = clampUnit(z / r);
  return std::atan2(std::sqrt(1.0f - c * c), c);
}

float Vector::azimuth() const {
  const float h = std::sqrt(x * x + y * y);
  if (h < kMinSphericalLength) return 0.0f;
  const float a = std::acos(clampUnit(x / h));
  return y < 0.0f ? kTwoPi - a : a;
}

void Vector::setAzimuth(float azimuth) {
  const float r = length();
  const float i = inclination();
  const float a = wrapAbove(azimuth);
  set(r * std::sin(i) * std::cos(a), r * std::sin(i) * std::sin(a), r * std::cos(i));
}

void Vector::setInclination(float inclination) {
  const float r = length();
  const float a = azimuth();
  const float i = wrapAbove(inclination);
  set(r * std::sin(i) * std::cos(a), r * std::sin(i) * std::sin(a), r * std::cos(i));
}

void Vector::rotateSpherical(float dAzimuth, float dInclination) {
  float i = wrapInto(inclination() + dInclination);
  float a = azimuth() + dAzimuth;
  if (i > kPi) {  // over the pole
    i = kTwoPi - i;
    a += kPi;
  }
  while (a >= kTwoPi) a = (a <= kMaxAzimuthSum) ? a - kTwoPi : 0.0f;
  while (a < 0.0f) a = (a >= -kMaxAzimuthSum) ? a + kTwoPi : 0.0f;
  setInclination(i);
  setAzimuth(a);
}

void Vector::rotationMatrix(float* m, float angle) const {
  const float len = length();
  const float ux = x / len;
  const float uy = y / len;
  const float uz = z / len;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  m[0] = c + ux * ux * t;
  m[1] = ux * uy * t + uz * s;
  m[2] = ux * uz * t - uy * s;
  m[3] = ux * uy * t - uz * s;
  m[4] = c + uy * uy * t;
  m[5] = uy * uz * t + ux * s;
  m[6] = ux * uz * t + uy * s;
  m[7] = uy * uz * t - ux * s;
  m[8] = c + uz * uz * t;
}

std::ostream& operator<<(std::ostream& out, const Vector& vector) {
  return out << '(' << vector.x << ',' << vector.y << ',' << vector.z << ')';
}

std::istream& operator>>(std::istream& in, Vector& vector) {
  float c[3] = {};
  if (!expect(in, '(')) return in;
  for (int i = 0; i < 3; ++i) {
    if (!(in >> c[i])) return in;
    if (!expect(in, i < 2 ? ',' : ')')) return in;
  }
  vector.set(c[0], c[1], c[2]);
  return in;
}

}  // namespace math
