#ifndef QV_GRAPHICS_STRUCTURE_H
#define QV_GRAPHICS_STRUCTURE_H

#include "util/Position.h"

#include <string>

namespace graphics {

// Least form of a loaded model: it holds no geometry yet, only the name of
// the model file it was loaded from (empty for an empty structure) and the
// wrap modes its textures were loaded with. It keeps where it was last
// placed and counts how often it was drawn.
class Structure {
public:
  void draw() { ++mDrawn; }
  int getDrawCount() const { return mDrawn; }
  void setPlacement(const math::Position& position) { mPlacement = position; }
  const math::Position& getPlacement() const { return mPlacement; }

  const std::string& getModelName() const { return mModelName; }
  void setModelName(const std::string& name) { mModelName = name; }
  int getWrapS() const { return mWrapS; }
  int getWrapT() const { return mWrapT; }
  void setWrap(int wrapS, int wrapT) {
    mWrapS = wrapS;
    mWrapT = wrapT;
  }

private:
  math::Position mPlacement;
  int mDrawn = 0;
  std::string mModelName;
  int mWrapS = 0;
  int mWrapT = 0;
};

}  // namespace graphics

#endif
