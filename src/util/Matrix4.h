#ifndef QV_UTIL_MATRIX4_H
#define QV_UTIL_MATRIX4_H

#include "util/Point.h"
#include "util/Vector.h"
#include "util/XyzSet.h"

namespace math {

class Box;
class Position;

// A 4x4 transform, sixteen floats row-major (element 4r + c) in the order
// the graphics library takes. Points are row vectors multiplied on the left:
// rows 0 to 2 are the images of the local X, Y and Z axes, row 3 the
// translation. The scaled flag marks a 3x3 block that may carry scale; it
// decides how the matrix is inverted.
class Matrix4 {
public:
  static constexpr int kSize = 16;
  static constexpr int kRank = 4;
  // set() marks the matrix scaled when its 3x3 determinant leaves this range.
  static constexpr float kMinUnitDeterminant = 0.999f;
  static constexpr float kMaxUnitDeterminant = 1.001f;

  Matrix4() { setIdentity(); }
  // Rows forward, up x forward and up (normalised), translation the point.
  explicit Matrix4(const Position& frame);

  void setIdentity();
  void translate(float x, float y, float z) {
    mData[12] += x;
    mData[13] += y;
    mData[14] += z;
  }
  void translate(const XyzSet& offset) { translate(offset.x, offset.y, offset.z); }
  void setTranslation(float x, float y, float z) {
    mData[12] = x;
    mData[13] = y;
    mData[14] = z;
  }
  void setTranslation(const XyzSet& offset) { setTranslation(offset.x, offset.y, offset.z); }
  // Rows 0, 1 and 2 times s.x, s.y and s.z; marks the matrix scaled.
  void scale(const XyzSet& s);
  // this := this x other: the result applies this transform first, then
  // other. Correct when other is this matrix.
  void multiply(const Matrix4& other);
  // Transposes the leading n x n block (n is 3 or 4).
  void transpose(int n);
  // Inverts a rigid transform, or one whose rows are orthogonal but scaled
  // (when the scaled flag says so). A general matrix is not inverted.
  void invert();

  const float* getData() const { return mData; }
  // Copies sixteen values and marks the matrix scaled when its 3x3 block's
  // determinant is not 1; a determinant of 1 keeps the flag as it was.
  void set(const float* values);
  bool isScaled() const { return mScaled; }

  void rotateVector(XyzSet& v) const {
    const float nx = v.x * mData[0] + v.y * mData[4] + v.z * mData[8];
    const float ny = v.x * mData[1] + v.y * mData[5] + v.z * mData[9];
    const float nz = v.x * mData[2] + v.y * mData[6] + v.z * mData[10];
    v.set(nx, ny, nz);
  }
  void translatePoint(XyzSet& p) const { p.add(mData[12], mData[13], mData[14]); }
  void transformPoint(XyzSet& p) const {
    rotateVector(p);
    translatePoint(p);
  }
  // The frame's point is transformed, forward and up are turned; up is not
  // made perpendicular again.
  void transformPosition(Position& frame) const;
  // Centre transformed, axes turned; half extents and radius unchanged.
  void transformBox(Box& box) const;

  // All sixteen values exactly equal; the scaled flag is not compared.
  bool operator==(const Matrix4& other) const;
  bool operator!=(const Matrix4& other) const { return !(*this == other); }

private:
  float mData[kSize];
  bool mScaled = false;
};

}  // namespace math

#endif
