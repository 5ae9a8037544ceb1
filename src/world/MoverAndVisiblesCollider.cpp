/*
 * Answers and counts one mover's collisions, one visible per call.
 */
#include "world/MoverAndVisiblesCollider.h"

#include "world/Moving.h"
#include "world/MoverVisibleCollision.h"

void MoverAndVisiblesCollider::operator()(ObjectID, Visible* visible) {
  bool again = false;
  if (!collideMoverWithVisible(mMover, visible, again)) return;
  ++mHits;
  // Later hits are still answered, but their wish for another pass is dropped.
  if (mHit) return;
  mHit = true;
  mNeedsAnotherPass = again;
  mMover->getKinematics().incrementCollisionCount();
}
