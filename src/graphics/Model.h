#ifndef QV_GRAPHICS_MODEL_H
#define QV_GRAPHICS_MODEL_H

#include "graphics/ModelAnimationState.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "util/Point.h"

#include <memory>
#include <string>
#include <vector>

namespace graphics {

// Least form of one mesh of a loaded model: its name, its vertices and its
// three face lists, and the names of the animations it can play. An
// animation that was started finishes at the next advance of its model's
// time; the model then reports it as just finished until another starts.
// The animation state is a ModelAnimationState shared by the model's copies; a
// model's material is shared the same way once materials exist. The flag
// visible is what the last cull decided.
class Model {
public:
  Model() = default;
  explicit Model(const std::string& name) : mName(name) {}

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  const std::vector<math::Point>& getVertices() const { return mVertices; }
  std::vector<math::Point>& getVertices() { return mVertices; }
  const std::vector<TriStruct>& getTriangles() const { return mTriangles; }
  std::vector<TriStruct>& getTriangles() { return mTriangles; }
  int getNumTriangles() const { return static_cast<int>(mTriangles.size()); }
  const std::vector<QuadStruct>& getQuads() const { return mQuads; }
  std::vector<QuadStruct>& getQuads() { return mQuads; }
  int getNumQuads() const { return static_cast<int>(mQuads.size()); }
  const std::vector<PolyStruct>& getPolygons() const { return mPolygons; }
  std::vector<PolyStruct>& getPolygons() { return mPolygons; }
  int getNumPolygons() const { return static_cast<int>(mPolygons.size()); }

  std::vector<std::string>& getAnimationNames() { return mAnimations; }
  const std::vector<std::string>& getAnimationNames() const { return mAnimations; }
  // True when the model has the animation; it then runs until the next
  // advance.
  bool startAnimation(const std::string& name);
  bool startAnimationByIndex(int index);
  void advance(double dt);
  bool animationJustFinished(const std::string& name) const {
    return !name.empty() && mKeyframes->getLastFinished() == name;
  }
  const std::shared_ptr<ModelAnimationState>& getAnimationState() const { return mKeyframes; }
  // A helper of its own, not shared with the model's earlier copies.
  void renewAnimationState() { mKeyframes = std::make_shared<ModelAnimationState>(); }

  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }

private:
  std::string mName;
  std::vector<math::Point> mVertices;
  std::vector<TriStruct> mTriangles;
  std::vector<QuadStruct> mQuads;
  std::vector<PolyStruct> mPolygons;
  std::vector<std::string> mAnimations;
  std::shared_ptr<ModelAnimationState> mKeyframes = std::make_shared<ModelAnimationState>();
  bool mVisible = true;
};

}  // namespace graphics

#endif
