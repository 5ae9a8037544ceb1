#ifndef QV_GRAPHICS_FIXEDPOLY_H
#define QV_GRAPHICS_FIXEDPOLY_H

#include "graphics/BasePoly.h"

namespace graphics {

// A face with a fixed number of corners (the triangles and quadrilaterals).
template <int N>
class FixedPoly : public BasePoly {
public:
  static constexpr int kCorners = N;

  int getNumIndices() const override { return kCorners; }
  int getIndex(int position) const override { return indexAt(mIndices, kCorners, position); }

protected:
  template <class... Indices>
  explicit FixedPoly(Indices... indices) : mIndices{indices...} {
    static_assert(sizeof...(Indices) == N, "one index per corner");
  }

private:
  int mIndices[kCorners];
};

}  // namespace graphics

#endif
