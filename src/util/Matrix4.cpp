/*
 * Builds, combines and inverts row-vector transforms, and applies them to frames and boxes. The
 * 3x3 block and the translation in elements 12 to 14 are handled separately, so directions are
 * turned without being moved. The scaled flag is raised by scaling, by multiplying with a scaled
 * matrix or by loading a non-unit block, and only setIdentity lowers it; invert depends on it.
 */
#include "util/Matrix4.h"

#include "util/Assert.h"
#include "util/Box.h"
#include "util/Position.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace math {
namespace {

constexpr float kIdentity[Matrix4::kSize] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

float rowLengthSquared(const float* m, int row) {
  const float* r = m + Matrix4::kRank * row;
  return r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
}

}  // namespace

Matrix4::Matrix4(const Position& frame) {
  setIdentity();
  Vector f = frame.forward();
  Vector u = frame.up();
  f.normalize();
  u.normalize();
  const Vector side = cross(u, f);
  const Point& p = frame.point();
  const float rows[3][3] = {{f.x, f.y, f.z}, {side.x, side.y, side.z}, {u.x, u.y, u.z}};
  // Only three elements of each row are written; the fourth column keeps the values from
  // setIdentity, which therefore has to run first.
  for (int r = 0; r < 3; ++r) std::copy(rows[r], rows[r] + 3, mData + kRank * r);
  setTranslation(p);
}

void Matrix4::setIdentity() {
  std::memcpy(mData, kIdentity, sizeof mData);
  mScaled = false;
}

// Works as if the scale were applied before this transform, so the translation in row 3 is left
// alone.
void Matrix4::scale(const XyzSet& s) {
  const float factors[3] = {s.x, s.y, s.z};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) mData[kRank * r + c] *= factors[r];
  }
  mScaled = true;
}

void Matrix4::multiply(const Matrix4& other) {
  // Formed aside first, so that other may be this matrix.
  float product[kSize];
  for (int r = 0; r < kRank; ++r) {
    for (int c = 0; c < kRank; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < kRank; ++k) sum += mData[kRank * r + k] * other.mData[kRank * k + c];
      product[kRank * r + c] = sum;
    }
  }
  std::memcpy(mData, product, sizeof mData);
  mScaled = mScaled || other.mScaled;
}

void Matrix4::transpose(int n) {
  QV_ASSERT(n >= 0 && n <= kRank);
  // The clamp keeps the loops inside the array whatever the assertion does with a bad n.
  n = std::max(0, std::min(n, kRank));
  for (int r = 0; r < n; ++r) {
    for (int c = r + 1; c < n; ++c) std::swap(mData[kRank * r + c], mData[kRank * c + r]);
  }
}

// Dividing a row of length s by s squared leaves length 1/s, and transposing then gives the
// inverse block: row (2,0,0) becomes (0.5,0,0). No row may have length zero, since its squared
// length is a divisor.
void Matrix4::invert() {
  if (mScaled) {
    scale(XyzSet(1.0f / rowLengthSquared(mData, 0), 1.0f / rowLengthSquared(mData, 1),
                 1.0f / rowLengthSquared(mData, 2)));
  }
  transpose(3);
  // The negated translation must go through the block that is already inverted. With scale 2 and
  // translation (6,0,0), t turns from (-6,0,0) into (-3,0,0), so a point sent from 1 to 8 returns
  // as 4 - 3 = 1.
  Vector t(-mData[12], -mData[13], -mData[14]);
  setTranslation(0.0f, 0.0f, 0.0f);
  rotateVector(t);
  translate(t);
}

void Matrix4::set(const float* values) {
  std::memcpy(mData, values, sizeof mData);
  const float* m = mData;
  const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                    m[2] * (m[4] * m[9] - m[5] * m[8]);
  // Written as a negated range test so that a NaN determinant also marks the matrix scaled.
  if (!(det >= kMinUnitDeterminant && det <= kMaxUnitDeterminant)) mScaled = true;
}

void Matrix4::transformPosition(Position& frame) const {
  transformPoint(frame.point());
  rotateVector(frame.forward());
  rotateVector(frame.up());
}

void Matrix4::transformBox(Box& box) const {
  transformPoint(box.center);
  for (Vector& axis : box.axis) rotateVector(axis);
}

bool Matrix4::operator==(const Matrix4& other) const {
  for (int i = 0; i < kSize; ++i) {
    if (mData[i] != other.mData[i]) return false;
  }
  return true;
}

}  // namespace math
