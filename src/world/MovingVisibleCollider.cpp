#include "world/MovingVisibleCollider.h"

#include "util/ErrorLog.h"
#include "world/MoverAndVisiblesCollider.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Vehicle.h"

#include <string>

namespace {
// One fresh pass; true when it hit anything.
bool runPass(ObjectID id, Moving* mover, bool& needsAnotherPass) {
  MoverAndVisiblesCollider pass(id, mover);
  ObjectPool::forEachVisible(pass);
  needsAnotherPass = pass.needsAnotherPass();
  return pass.hasHit();
}
}  // namespace

void MovingVisibleCollider::operator()(ObjectID id, Moving* mover) {
  if (!mover->isCollidable()) return;
  bool again = false;
  if (!runPass(id, mover, again)) return;
  int passes = 0;
  while (true) {
    const bool hit = runPass(id, mover, again);
    if (!again) break;
    ++passes;
    if (!hit || passes >= kMaxExtraPasses) break;
  }
  if (passes < kMaxExtraPasses) return;
  if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("Too many collisions (" + std::to_string(kMaxExtraPasses) +
                          ") of an object in a single frame, giving up.");
  }
  // A vehicle that cannot be separated goes back to where it last was whole.
  Vehicle* vehicle = dynamic_cast<Vehicle*>(ObjectPool::find(id));
  if (vehicle == nullptr) return;
  vehicle->resetToLastGoodPosition();
  if (ErrorLog::isEnabled('e')) ErrorLog::printString("Bad collision - resetting object to previous frame.");
}
