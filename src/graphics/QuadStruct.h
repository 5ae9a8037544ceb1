#ifndef QV_GRAPHICS_QUADSTRUCT_H
#define QV_GRAPHICS_QUADSTRUCT_H

#include "graphics/FixedPoly.h"

namespace graphics {

// A quadrilateral face.
class QuadStruct : public FixedPoly<4> {
public:
  QuadStruct(int a, int b, int c, int d) : FixedPoly(a, b, c, d) {}
};

}  // namespace graphics

#endif
