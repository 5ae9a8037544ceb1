/*
 * Runs the bare collision test once per visible; one hit sticks, and the data is discarded.
 */
#include "world/MoverAndVisiblesCollisionTester.h"

#include "world/CollisionData.h"
#include "world/MoverVisibleCollision.h"
#include "world/Visible.h"

void MoverAndVisiblesCollisionTester::operator()(ObjectID, Visible* visible) {
  CollisionData data;
  if (testMoverAgainstVisible(mMover, visible, data)) mHit = true;
}
