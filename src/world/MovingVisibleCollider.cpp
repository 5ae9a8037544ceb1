#include "world/MovingVisibleCollider.h"

#include "util/ErrorLog.h"
#include "world/MoverAndVisiblesCollider.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"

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
  // Putting a vehicle back at its last good position comes with vehicles.
}
