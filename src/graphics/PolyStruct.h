#ifndef QV_GRAPHICS_POLYSTRUCT_H
#define QV_GRAPHICS_POLYSTRUCT_H

#include "graphics/BasePoly.h"

#include <vector>

namespace graphics {

// A face with any number of corners, drawn as a fan from its first corner.
class PolyStruct final : public BasePoly {
public:
  PolyStruct() = default;
  explicit PolyStruct(std::vector<int> indices) : mIndices(std::move(indices)) {}
  PolyStruct(const PolyStruct& other);
  PolyStruct& operator=(const PolyStruct& other);

  int getIndex(int i) const override;
  int getNumIndices() const override { return static_cast<int>(mIndices.size()); }
  void draw() const override;
  bool containsPoint2D(float x, float y, const math::Point* vertices) const override;

  std::vector<int> mIndices;
  float mNormal[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace graphics

#endif
