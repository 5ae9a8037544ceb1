#include "graphics/PhysicsRecord.h"

#include "util/ErrorLog.h"

namespace graphics {

void PhysicsRecord::setMass(float mass) {
  if (!(mass > 0.0f)) ErrorLog::printError("PhysicsRecord::setMass(%g): newMass > 0 failed\n", mass);
  mMass = mass;
}

void PhysicsRecord::addAttachPointSet(float xWidth, float yWidth, const math::Point& center) {
  // A flat footprint polygon in a model gets here: the model's fault, not a
  // reason to stop the game.
  if (!(xWidth > 0.0f)) ErrorLog::printError("PhysicsRecord::addAttachPointSet(%g): newXWidth > 0 failed\n", xWidth);
  if (!(yWidth > 0.0f)) ErrorLog::printError("PhysicsRecord::addAttachPointSet(%g): newYWidth > 0 failed\n", yWidth);
  mFootprints.push_back({xWidth, yWidth, center});
}

}  // namespace graphics
