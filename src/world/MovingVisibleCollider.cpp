#include "world/MovingVisibleCollider.h"

#include "util/ErrorLog.h"
#include "world/MoverAndVisiblesCollider.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Vehicle.h"
#include "world/Visible.h"

#include <algorithm>
#include <string>

bool MovingVisibleCollider::runPass(ObjectID id, Moving* mover, bool& needsAnotherPass) {
  MoverAndVisiblesCollider pass(id, mover);
  mGrid.refresh();
  mGrid.query(VisibleGrid::footprintOf(mover->getCollisionArea().getBoundingBox()), mCandidates);
  // The pass walks the visible list as it was when the pass began.
  bool ownList = false;
  for (size_t i = 0; i < mCandidates.size(); ++i) {
    const ObjectID visibleID = mCandidates[i];
    Visible* visible = dynamic_cast<Visible*>(ObjectPool::find(visibleID));
    if (visible == nullptr) continue;  // gone since the pass began
    const int hits = pass.getHits();
    pass(visibleID, visible);
    if (pass.getHits() == hits) continue;
    // An answered collision moves things: bin them again and go on with
    // the visibles after this one that the pass began with.
    if (!ownList) {
      mGrid.takeListedIDs(mPassIDs);
      ownList = true;
    }
    mGrid.markStale();
    mGrid.refresh();
    mGrid.query(VisibleGrid::footprintOf(mover->getCollisionArea().getBoundingBox()), mCandidates);
    mCandidates.erase(std::remove_if(mCandidates.begin(), mCandidates.end(),
                                     [&](ObjectID later) {
                                       return later <= visibleID ||
                                              !std::binary_search(mPassIDs.begin(), mPassIDs.end(), later);
                                     }),
                      mCandidates.end());
    i = static_cast<size_t>(-1);  // from the first of what is left
  }
  if (pass.getHits() > 0) mGrid.markStale();
  needsAnotherPass = pass.needsAnotherPass();
  return pass.hasHit();
}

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
