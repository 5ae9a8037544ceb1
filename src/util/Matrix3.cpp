/*
 * Builds rotations from columns, a frame or an angle, and applies them to whole frames. Every
 * constructor taking vectors goes through setColumns, which spreads each one down a column of the
 * row-major array. Nothing checks that the columns are orthonormal.
 */
#include "util/Matrix3.h"

#include "util/Position.h"

#include <cmath>
#include <utility>

namespace math {

Matrix3::Matrix3() : mData{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}

Matrix3::Matrix3(const Vector& column0, const Vector& column1, const Vector& column2) {
  setColumns(column0, column1, column2);
}

Matrix3::Matrix3(const Position& frame) {
  Vector f = frame.forward();
  Vector u = frame.up();
  f.normalize();
  u.normalize();
  // The order of the cross product matters: forward (1,0,0) and up (0,0,1) give (0,1,0), which is
  // left; swapped, it would give right.
  setColumns(f, cross(u, f), u);
}

void Matrix3::setColumns(const Vector& column0, const Vector& column1, const Vector& column2) {
  const Vector* columns[3] = {&column0, &column1, &column2};
  for (int c = 0; c < 3; ++c) {
    mData[c] = columns[c]->x;
    mData[3 + c] = columns[c]->y;
    mData[6 + c] = columns[c]->z;
  }
}

Matrix3 Matrix3::rotationZ(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Matrix3(Vector(c, s, 0.0f), Vector(-s, c, 0.0f), Vector(0.0f, 0.0f, 1.0f));
}

Matrix3 Matrix3::rotation(const Vector& axis, float angle) {
  Matrix3 m;
  axis.rotationMatrix(m.mData, angle);
  return m;
}

// Forward is turned before setUp is called, because setUp squares the new up against the forward
// it finds.
void Matrix3::transformPosition(Position& frame) const {
  transformPoint(frame.point());
  transformVector(frame.forward());
  Vector up = frame.up();
  transformVector(up);
  frame.setUp(up);
}

// For a pure rotation this is also the inverse.
void Matrix3::transpose() {
  std::swap(mData[1], mData[3]);
  std::swap(mData[2], mData[6]);
  std::swap(mData[5], mData[7]);
}

}  // namespace math
