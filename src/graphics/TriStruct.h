/*
 * Declares a three-cornered face that keeps its indices and normal inline, so it owns no separate
 * memory.
 */
#ifndef QV_GRAPHICS_TRISTRUCT_H
#define QV_GRAPHICS_TRISTRUCT_H

#include "graphics/BasePoly.h"

namespace graphics {

// A triangular face.
class TriStruct final : public BasePoly {
public:
  static constexpr int kCorners = 3;

  TriStruct() = default;
  TriStruct(int a, int b, int c) : mIndices{a, b, c} {}
  TriStruct(const TriStruct& other);
  TriStruct& operator=(const TriStruct& other);

  int getIndex(int i) const override;
  int getNumIndices() const override { return kCorners; }
  void draw() const override;
  bool containsPoint2D(float x, float y, const math::Point* vertices) const override;

  int mIndices[kCorners] = {0, 0, 0};
  // Stays zero until someone fills it in; neither the index constructor nor draw computes it.
  float mNormal[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace graphics

#endif
