#include "graphics/Group.h"

namespace graphics {

Model* Group::findModel(const std::string& name) {
  for (Model& model : mSubModels) {
    if (model.getName() == name) return &model;
  }
  for (Group& group : mSubGroups) {
    if (Model* found = group.findModel(name)) return found;
  }
  return nullptr;
}

}  // namespace graphics
