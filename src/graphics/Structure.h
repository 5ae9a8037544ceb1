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
  // The hierarchical bounds: the box record from every vertex of the model
  // (unchanged for a model without vertices).
  void computeBounds() {
    math::Point min, max;
    if (!mTop.computeBounds(min, max)) return;
    mBox.center = math::Point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    mBox.halfExtent[0] = (max.x - min.x) * 0.5f;
    mBox.halfExtent[1] = (max.y - min.y) * 0.5f;
    mBox.halfExtent[2] = (max.z - min.z) * 0.5f;
  }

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
