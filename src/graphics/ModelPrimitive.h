#ifndef QV_GRAPHICS_MODELPRIMITIVE_H
#define QV_GRAPHICS_MODELPRIMITIVE_H

#include "graphics/Structure.h"
#include "graphics/VisiblePrimitive.h"

#include <string>

namespace graphics {
class PhysicsSink;
}

// A primitive that draws a loaded model. Built from a model file, it loads
// the file; a file that cannot be loaded is reported and the primitive stays
// usable with an empty model.
class ModelPrimitive : public VisiblePrimitive {
public:
  // The physics record is passed to the loader as it is (the loader of this
  // form fills nothing); the loaded structure is copied to the out argument.
  ModelPrimitive(const std::string& modelFile, graphics::PhysicsSink* physics, const math::Position* localPos,
                 graphics::Structure* loaded);
  explicit ModelPrimitive(const graphics::Structure& structure);

  VisiblePrimitive* clone() const override { return new ModelPrimitive(*this); }
  // A faded model is drawn with its fade's alpha, in the translucent pass.
  void draw() override;
  void drawDebug() override { mStructure.drawDebug(); }
  // The model is drawn where its owner places it.
  void placeAt(const math::Position& object) override;
  math::Box getBox(const math::Position& object) const override;
  const math::Box& getLocalBox() override { return mStructure.getLocalBox(); }
  // The structure's world box from its placed (and keyframed) parts.
  void updateBox() override { mStructure.updateBox(false); }

  void setPlaybackMode(int mode) override { mStructure.setPlaybackMode(mode); }

  bool playAnimation(const std::string& name) override;
  bool playAnimationByIndex(int index) override;
  bool animationJustFinished(const std::string& name) const override;
  bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) override;
  bool clearSubModelRotation(const std::string& subModel) override;

  const graphics::Structure& getStructure() const { return mStructure; }
  bool isLoaded() const { return mLoaded; }
  // Why the model file could not be loaded, as the loader reported it;
  // empty for a loaded model.
  const std::string& getFailure() const { return mFailure; }

protected:
  graphics::Structure& structure() { return mStructure; }

private:
  graphics::Structure mStructure;
  bool mLoaded = true;
  std::string mFailure;
};

class PrimitiveList;

// Why the model of the primitive with the ID (an add of a world object
// answers it) could not be loaded, as the model loader reported it; empty
// for a loaded model, another kind of primitive or no primitive.
std::string modelFailureOf(const PrimitiveList& primitives, int primitiveID);

#endif
