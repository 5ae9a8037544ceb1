#include "graphics/ModelPrimitive.h"

#include "graphics/Parser.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"

#include <functional>

namespace {

// Calls the operation on every model at or below the group; true when any
// answered true.
bool anyModel(graphics::Group& group, const std::function<bool(graphics::Model&)>& operation) {
  bool any = false;
  for (graphics::Model& model : group.getSubModels()) any = operation(model) || any;
  for (graphics::Group& sub : group.getSubGroups()) any = anyModel(sub, operation) || any;
  return any;
}

bool anyModel(const graphics::Group& group, const std::function<bool(const graphics::Model&)>& test) {
  for (const graphics::Model& model : group.getSubModels()) {
    if (test(model)) return true;
  }
  for (const graphics::Group& sub : group.getSubGroups()) {
    if (anyModel(sub, test)) return true;
  }
  return false;
}

}  // namespace

ModelPrimitive::ModelPrimitive(const std::string& modelFile, graphics::PhysicsSink* physics,
                               const math::Position* localPos,
                               graphics::Structure* loaded) {
  if (!Parser::load(modelFile, mStructure, physics)) {
    ErrorLog::printError("ModelPrimitive::ModelPrimitive(%s): Couldn't load model.\n", modelFile.c_str());
    mLoaded = false;
  }
  if (localPos != nullptr) setPosition(*localPos);
  if (loaded != nullptr) *loaded = mStructure;
}

ModelPrimitive::ModelPrimitive(const graphics::Structure& structure) : mStructure(structure) {}

math::Box ModelPrimitive::getBox(const math::Position& object) const {
  const graphics::Structure::BoundingBox& record = mStructure.getBoundingBox();
  math::Box box;
  box.center = record.center;
  for (int i = 0; i < 3; ++i) box.halfExtent[i] = record.halfExtent[i];
  box.radius = box.computeRadius();
  math::Matrix4(worldPositionFor(object)).transformBox(box);
  return box;
}

void ModelPrimitive::advance(double dt) {
  anyModel(mStructure.getTopGroup(), [dt](graphics::Model& model) {
    model.advance(dt);
    return false;
  });
}

bool ModelPrimitive::playAnimation(const std::string& name) {
  return anyModel(mStructure.getTopGroup(), [&name](graphics::Model& model) { return model.startAnimation(name); });
}

bool ModelPrimitive::playAnimationByIndex(int index) {
  return anyModel(mStructure.getTopGroup(),
                  [index](graphics::Model& model) { return model.startAnimationByIndex(index); });
}

bool ModelPrimitive::animationJustFinished(const std::string& name) const {
  return anyModel(mStructure.getTopGroup(),
                  [&name](const graphics::Model& model) { return model.animationJustFinished(name); });
}

bool ModelPrimitive::setSubModelRotation(const std::string& subModel, float, const math::Vector&) {
  return mStructure.getTopGroup().findModel(subModel) != nullptr;
}

bool ModelPrimitive::clearSubModelRotation(const std::string& subModel) {
  return mStructure.getTopGroup().findModel(subModel) != nullptr;
}
