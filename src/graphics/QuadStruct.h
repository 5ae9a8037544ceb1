#ifndef QV_GRAPHICS_QUADSTRUCT_H
#define QV_GRAPHICS_QUADSTRUCT_H

#include "graphics/BasePoly.h"

namespace graphics {

// A quadrilateral face.
class QuadStruct : public BasePoly {
public:
  static constexpr int kCorners = 4;

  QuadStruct(int a, int b, int c, int d) : mIndices{a, b, c, d} {}
  int getNumIndices() const override { return kCorners; }
  int getIndex(int position) const override { return indexAt(mIndices, kCorners, position); }

private:
  int mIndices[kCorners];
};

}  // namespace graphics

#endif
