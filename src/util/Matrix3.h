#ifndef QV_UTIL_MATRIX3_H
#define QV_UTIL_MATRIX3_H

#include "util/Vector.h"
#include "util/XyzSet.h"

namespace math {

class Position;

// A 3x3 rotation, nine floats row-major (element 3r + c). Vectors are column
// vectors multiplied on the right: v' = M v.
class Matrix3 {
public:
  static constexpr int kSize = 9;

  Matrix3();  // identity
  // The three vectors become the columns.
  Matrix3(const Vector& column0, const Vector& column1, const Vector& column2);
  // Columns forward, up x forward and up of the frame, forward and up
  // normalised: M v maps frame-local coordinates (X forward, Y left, Z up)
  // to world directions.
  explicit Matrix3(const Position& frame);

  void setColumns(const Vector& column0, const Vector& column1, const Vector& column2);

  // M v turns v by +angle about +Z.
  static Matrix3 rotationZ(float angle);
  // The values of Vector::rotationMatrix, laid out for the row-vector
  // product, so that M v turns by -angle about the axis.
  static Matrix3 rotation(const Vector& axis, float angle);

  void transformVector(XyzSet& v) const {
    const float nx = mData[0] * v.x + mData[1] * v.y + mData[2] * v.z;
    const float ny = mData[3] * v.x + mData[4] * v.y + mData[5] * v.z;
    const float nz = mData[6] * v.x + mData[7] * v.y + mData[8] * v.z;
    v.set(nx, ny, nz);
  }
  void transformPoint(XyzSet& p) const { transformVector(p); }
  // Turns the frame's point and forward; its up is turned and then set
  // through Position::setUp, so it stays perpendicular to the new forward.
  void transformPosition(Position& frame) const;
  void transpose();

  const float* getData() const { return mData; }
  float get(int row, int column) const { return mData[3 * row + column]; }

private:
  float mData[kSize];
};

}  // namespace math

#endif
