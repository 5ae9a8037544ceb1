#ifndef QV_GRAPHICS_GROUP_H
#define QV_GRAPHICS_GROUP_H

#include "graphics/BasePoly.h"
#include "graphics/Model.h"

#include <string>
#include <vector>

namespace graphics {

// Least form of a node of a loaded model: a name, the meshes of the node
// and its sub-groups. Copies share the animation state of their models.
class Group {
public:
  Group() = default;
  explicit Group(const std::string& name) : mName(name) {}

  const std::string& getName() const { return mName; }
  // What the last cull decided.
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }
  void setName(const std::string& name) { mName = name; }
  std::vector<Group>& getSubGroups() { return mSubGroups; }
  const std::vector<Group>& getSubGroups() const { return mSubGroups; }
  std::vector<Model>& getSubModels() { return mSubModels; }
  const std::vector<Model>& getSubModels() const { return mSubModels; }

  // The first model of that name at or below this group, or null.
  Model* findModel(const std::string& name);

  // True when x and y lie on a face of a model at or below the group (the
  // faces seen from above, z ignored).
  bool containsPoint2D(float x, float y) const;
  // The bounds of every vertex at or below the group; false when there is
  // none, and min and max are then untouched.
  bool computeBounds(math::Point& min, math::Point& max) const;
  // Finds a model called name at or below a group named "special" (this
  // group counts when insideSpecial is set or it is named so) and copies it
  // to out.
  bool findSpecial(const std::string& name, Model& out, bool insideSpecial) const;
  // Every model at or below the group with an animation state of its own.
  void renewAnimationStates();

  // Updating from the parent and the non-flat check come with the engine's
  // matrices; this form counts the calls.
  void resetFromParent(bool resetKeyframes);
  void checkNonFlat() { ++mNonFlatChecks; }
  int getResetCount() const { return mResets; }
  bool getLastResetKeyframes() const { return mLastResetKeyframes; }
  int getNonFlatChecks() const { return mNonFlatChecks; }

private:
  bool mVisible = true;
  std::string mName;
  std::vector<Group> mSubGroups;
  std::vector<Model> mSubModels;
  int mResets = 0;
  bool mLastResetKeyframes = false;
  int mNonFlatChecks = 0;
};

// True when x and y lie inside the face of the model (even-odd rule).
bool faceContains2D(const Model& model, const BasePoly& face, float x, float y);

}  // namespace graphics

#endif
