#ifndef QV_GRAPHICS_STRUCTURE_H
#define QV_GRAPHICS_STRUCTURE_H

#include "graphics/Group.h"
#include "util/Point.h"
#include "util/Position.h"

#include <string>

namespace graphics {

// Least form of a loaded model: the top group with its meshes, the bounding
// box record (centre and half extents along x, y and z), the name of the
// model file it was loaded from (empty for an empty structure) and the wrap
// modes its textures were loaded with. It keeps where it was last placed
// and counts how often it was drawn.
class Structure {
public:
  struct BoundingBox {
    math::Point center;
    float halfExtent[3] = {0.0f, 0.0f, 0.0f};
  };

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

  // The structure's name is its top group's.
  const std::string& getName() const { return mTop.getName(); }
  Group& getTopGroup() { return mTop; }
  const Group& getTopGroup() const { return mTop; }
  const BoundingBox& getBoundingBox() const { return mBox; }
  void setBoundingBox(const BoundingBox& box) { mBox = box; }

private:
  math::Position mPlacement;
  int mDrawn = 0;
  std::string mModelName;
  int mWrapS = 0;
  int mWrapT = 0;
  Group mTop;
  BoundingBox mBox;
};

}  // namespace graphics

#endif
