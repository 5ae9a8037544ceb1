#ifndef QV_GRAPHICS_POLYSTRUCT_H
#define QV_GRAPHICS_POLYSTRUCT_H

#include "graphics/BasePoly.h"

#include <vector>

namespace graphics {

// A face with any number of corners.
class PolyStruct : public BasePoly {
public:
  explicit PolyStruct(std::vector<int> indices) : mIndices(std::move(indices)) {}
  int getNumIndices() const override { return static_cast<int>(mIndices.size()); }
  int getIndex(int position) const override { return indexAt(mIndices.data(), getNumIndices(), position); }

private:
  std::vector<int> mIndices;
};

}  // namespace graphics

#endif
