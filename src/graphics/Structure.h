#ifndef QV_GRAPHICS_STRUCTURE_H
#define QV_GRAPHICS_STRUCTURE_H

#include "util/Position.h"

namespace graphics {

// Least form of a loaded model: it holds no geometry yet. It keeps where
// it was last placed and counts how often it was drawn.
class Structure {
public:
  void draw() { ++mDrawn; }
  int getDrawCount() const { return mDrawn; }
  void setPlacement(const math::Position& position) { mPlacement = position; }
  const math::Position& getPlacement() const { return mPlacement; }

private:
  math::Position mPlacement;
  int mDrawn = 0;
};

}  // namespace graphics

#endif
