/*
 * Wraps a loaded Structure as a primitive: animation, rotation and drawing calls go straight to
 * the structure, while placement passes through the base class first. A failed load leaves its
 * reason in mFailure and clears mLoaded, and modelFailureOf later reads that reason back by
 * primitive ID.
 */
#include "graphics/ModelPrimitive.h"

#include "graphics/Parser.h"
#include "graphics/PrimitiveList.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"


ModelPrimitive::ModelPrimitive(const std::string& modelFile, graphics::PhysicsSink* physics,
                               const math::Position* localPos,
                               graphics::Structure* loaded) {
  if (!Parser::load(modelFile, mStructure, physics, &mFailure)) {
    ErrorLog::printError("ModelPrimitive::ModelPrimitive(%s): Couldn't load model.\n", modelFile.c_str());
    mLoaded = false;
  }
  if (localPos != nullptr) setPosition(*localPos);
  // A failed load leaves the caller's structure untouched.
  if (loaded != nullptr && mLoaded) *loaded = mStructure;
}

ModelPrimitive::ModelPrimitive(const graphics::Structure& structure) : mStructure(structure) {}

math::Box ModelPrimitive::getBox(const math::Position& object) const {
  // Works on a copy of the local box, so asking for the box at some position does not move the
  // model.
  math::Box box = mStructure.getLocalBox();
  math::Matrix4(worldPositionFor(object)).transformBox(box);
  return box;
}

bool ModelPrimitive::playAnimation(const std::string& name) { return mStructure.playAnimation(name); }

bool ModelPrimitive::playAnimationByIndex(int index) { return mStructure.playAnimation(index); }

bool ModelPrimitive::animationJustFinished(const std::string& name) const {
  return mStructure.animationJustFinished(name);
}

bool ModelPrimitive::setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) {
  return mStructure.setSubModelRotation(subModel, angle, axis);
}

bool ModelPrimitive::clearSubModelRotation(const std::string& subModel) {
  mStructure.clearSubModelRotation(subModel);
  // The answer is true whether or not the structure has a sub-model of that name.
  return true;
}

void ModelPrimitive::draw() {
  if (!isOpaque()) mStructure.setAlpha(getVisualProperties().getCurrentColor().getAlphaF());
  mStructure.draw();
}

void ModelPrimitive::placeAt(const math::Position& object) {
  VisiblePrimitive::placeAt(object);
  // Read after the base call, so the structure follows the position the base class holds by then.
  mStructure.placeAt(getWorldPosition());
}

std::string modelFailureOf(const PrimitiveList& primitives, int primitiveID) {
  const auto* model = dynamic_cast<const ModelPrimitive*>(primitives.find(primitiveID));
  return model != nullptr ? model->getFailure() : std::string();
}
