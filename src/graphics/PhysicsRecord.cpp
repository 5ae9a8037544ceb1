#include "graphics/PhysicsRecord.h"

#include "util/ErrorLog.h"

namespace graphics {

void PhysicsRecord::setMass(float mass) {
  if (!(mass > 0.0f)) ErrorLog::suspend("PhysicsRecord", __LINE__, "newMass > 0");
  mMass = mass;
}

void PhysicsRecord::addAttachPointSet(float xWidth, float yWidth, const math::Point& center) {
  if (!(xWidth > 0.0f)) ErrorLog::suspend("PhysicsRecord", __LINE__, "newXWidth > 0");
  if (!(yWidth > 0.0f)) ErrorLog::suspend("PhysicsRecord", __LINE__, "newYWidth > 0");
  mFootprints.push_back({xWidth, yWidth, center});
}

}  // namespace graphics
