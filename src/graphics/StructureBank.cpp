#include "graphics/StructureBank.h"

PhysicsData* StructureBank::getPhysicsData(const std::string& modelFile) const {
  auto found = mPhysics.find(modelFile);
  return found != mPhysics.end() ? found->second : nullptr;
}
