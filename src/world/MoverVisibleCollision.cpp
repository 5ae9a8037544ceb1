/*
 * Tests a mover against a visible, lets one of the two respond, and then records the collision.
 */
#include "world/MoverVisibleCollision.h"

#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"
#include "world/SlowProjectile.h"

bool testMoverAgainstVisible(Moving* mover, Visible* visible, CollisionData& data) {
  if (!visible->isCollidable() || !mover->isCollidable()) return false;
  // This also keeps a mover from hitting itself or its own parts.
  if (visible->getTopNode() == mover->getTopNode()) return false;
  return mover->collideWithVisible(*visible, data);
}

bool collideMoverWithVisible(Moving* mover, Visible* visible, bool& needsAnotherPass) {
  needsAnotherPass = false;
  CollisionData data;
  if (!testMoverAgainstVisible(mover, visible, data)) return false;
  if (SlowProjectile* shot = dynamic_cast<SlowProjectile*>(visible)) {
    // A shot answers for itself: it explodes rather than bounce the mover.
    data.flipNormal();
    // The roles swap here: the shot responds and the mover is the other object, hence the flipped
    // normal.
    needsAnotherPass = shot->respondToVisible(*mover, data);
  } else {
    needsAnotherPass = mover->respondToVisible(*visible, data);
  }
  data.setObjects(mover->getID(), visible->getID());
  // Recorded even when the response returned false.
  CollisionManager::getInstance()->addCollision(data);
  return true;
}
