#ifndef QV_GRAPHICS_TRISTRUCT_H
#define QV_GRAPHICS_TRISTRUCT_H

#include "graphics/BasePoly.h"

namespace graphics {

// A triangular face.
class TriStruct : public BasePoly {
public:
  static constexpr int kCorners = 3;

  TriStruct(int a, int b, int c) : mIndices{a, b, c} {}
  int getNumIndices() const override { return kCorners; }
  int getIndex(int position) const override { return indexAt(mIndices, kCorners, position); }

private:
  int mIndices[kCorners];
};

}  // namespace graphics

#endif
