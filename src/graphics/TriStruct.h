#ifndef QV_GRAPHICS_TRISTRUCT_H
#define QV_GRAPHICS_TRISTRUCT_H

#include "graphics/FixedPoly.h"

namespace graphics {

// A triangular face.
class TriStruct : public FixedPoly<3> {
public:
  TriStruct(int a, int b, int c) : FixedPoly(a, b, c) {}
};

}  // namespace graphics

#endif
