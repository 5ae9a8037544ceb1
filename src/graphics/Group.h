#ifndef QV_GRAPHICS_GROUP_H
#define QV_GRAPHICS_GROUP_H

#include "graphics/CollisionHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/Model.h"
#include "util/Box.h"
#include "util/Matrix4.h"

#include <cstdint>
#include <string>
#include <vector>

class Footprint;

namespace graphics {

// A named inner node of a loaded model: it owns its meshes, sub-groups and
// lights by value and passes placement, boxes, drawing, animation requests
// and alpha down the hierarchy. Every local box of a hierarchy is in the
// model space of its root; world boxes are in world space.
class Group : public CollisionHelper {
public:
  explicit Group(const std::string& name = std::string());
  Group(const Group& other) = default;
  Group& operator=(const Group& other) = default;
  ~Group() override = default;

  void updateMatrix(const math::Matrix4& parent) override;
  const math::Box& getLocalBox() const override { return mLocalBox; }
  math::Box& getLocalBox() override { return mLocalBox; }
  void updateBox(bool minimize) override;
  virtual void print(int indent) const;

  void addSubModel(const Model& model) { mSubModels.push_back(model); }
  void addSubGroup(const Group& group) { mSubGroups.push_back(group); }
  void addLight(const LightHandle& light) { mLights.push_back(light); }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  std::vector<Model>& getSubModels() { return mSubModels; }
  const std::vector<Model>& getSubModels() const { return mSubModels; }
  void setSubModels(const std::vector<Model>& models) { mSubModels = models; }
  std::vector<Group>& getSubGroups() { return mSubGroups; }
  const std::vector<Group>& getSubGroups() const { return mSubGroups; }
  void setSubGroups(const std::vector<Group>& groups) { mSubGroups = groups; }
  std::vector<LightHandle>& getLights() { return mLights; }
  const std::vector<LightHandle>& getLights() const { return mLights; }
  void setLights(const std::vector<LightHandle>& lights) { mLights = lights; }
  // The group's transform from the model file: the identity for a group
  // without keyframes, the file's matrix (translation in the last row) for
  // one with. The world matrix is composed from the frame and keyframes, not
  // from this.
  const math::Matrix4& getTransformMatrix() const { return mTransformMatrix; }
  void setTransformMatrix(const math::Matrix4& transform) { mTransformMatrix = transform; }

  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }
  // The visible flag of the group's own meshes.
  void setModelsVisible(bool visible);
  bool isNonFlat() const { return mNonFlat; }
  bool checkNonFlat();

  Model* findModel(const std::string& name);
  Group* findGroup(const std::string& name);
  // "/"-separated paths of sub-group names below this group; the last name
  // of a model or light path names a model or light of the group found.
  Group* findGroupByPath(const std::string& path);
  Model* findModelByPath(const std::string& path);
  LightHandle* findLightByPath(const std::string& path);
  bool containsPoint2D(float x, float y) const;
  bool containsPoint2D(const std::string& modelName, float x, float y) const;
  bool collideWith(Footprint& footprint) const;
  // The world box of the first node of the name below a group "special".
  bool findSpecialPoint(const std::string& name, math::Box& out, bool insideSpecial) const;
  bool hierarchyKeyframed();

  bool playAnimation(const std::string& name);
  bool playAnimation(int index);
  void setPlaybackMode(int mode);
  bool animationJustFinished(const std::string& name) const;
  bool setSubModelRotation(const std::string& name, float degrees, const math::Vector& axis);
  void clearSubModelRotation(const std::string& name);
  void setUpdateWhilePaused();
  void setAlpha(float alpha);
  void scale(float x, float y, float z);
  // Vertex colours, vertex normals and index lists of every mesh.
  void prepareGeometry();
  void activateAnimations(const std::string& parentPath);

  void draw();
  void drawDebug() const;

  // What the flat shadow keeps of the hierarchy between frames: its meshes
  // as one batch, the key of the hierarchy it was made from, and the shadow
  // colour its corners were given.
  struct ShadowCache {
    BatchGeometry geometry;
    uint64_t key = 0;
    uint32_t color = 0;
    bool colored = false;
  };
  ShadowCache& getShadowCache() const { return mShadowCache; }

  // Local boxes bottom-up; without minimizing the running bounds grow by the
  // group's own. A group without meshes and sub-groups keeps its box.
  void computeBounds(bool minimize, math::Point& min, math::Point& max);
  void updateBounds();

protected:
  // Draws the meshes and sub-groups, moving the lights back into this
  // group's space after each animated child.
  void drawChildren();
  void printChildren(int indent) const;

private:
  enum HierarchyState { kUnknown = 0, kNotKeyframed = 1, kKeyframed = 2 };

  // Plays the animation (by name or index) on every node below; true when
  // any took it.
  template <class Key>
  bool playEverywhere(const Key& key);
  // The group holding the last name of the path (reported when empty).
  Group* ownerOfPath(const std::string& path, std::string& last);
  void fitBoxToChildren();
  void fitMinimizedBoxToChildren(float step);
  void minimizeLocalBox(float step);
  template <class Visit>
  void forEachChildBox(Visit visit, bool local) const;

  std::string mName;
  std::vector<Model> mSubModels;
  std::vector<Group> mSubGroups;
  std::vector<LightHandle> mLights;
  math::Matrix4 mTransformMatrix;
  math::Box mLocalBox;
  int mHierarchyKeyframed = kUnknown;
  bool mNonFlat = true;
  bool mVisible = true;
  mutable ShadowCache mShadowCache;
};

}  // namespace graphics

#endif
