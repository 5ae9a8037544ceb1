/*
 * Declares a face of exactly four corners, which stores vertex indices in place and so needs no
 * allocation for them.
 */
#ifndef QV_GRAPHICS_QUADSTRUCT_H
#define QV_GRAPHICS_QUADSTRUCT_H

#include "graphics/BasePoly.h"

namespace graphics {

// A quadrilateral face.
class QuadStruct final : public BasePoly {
public:
  static constexpr int kCorners = 4;

  QuadStruct() = default;
  // The corners go around the outline, as the fan drawing expects.
  QuadStruct(int a, int b, int c, int d) : mIndices{a, b, c, d} {}
  QuadStruct(const QuadStruct& other);
  QuadStruct& operator=(const QuadStruct& other);

  int getIndex(int i) const override;
  int getNumIndices() const override { return kCorners; }
  void draw() const override;
  bool containsPoint2D(float x, float y, const math::Point* vertices) const override;

  // Until indices are given, all four corners name vertex 0.
  int mIndices[kCorners] = {0, 0, 0, 0};
  float mNormal[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace graphics

#endif
