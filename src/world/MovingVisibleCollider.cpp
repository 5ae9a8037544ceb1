#include "world/MovingVisibleCollider.h"

#include "util/ErrorLog.h"
#include "world/MoverAndVisiblesCollider.h"
#include "world/Kinematics.h"
#include "world/Moving.h"
#include "world/OverlapPushOut.h"
#include "world/ObjectPool.h"
#include "world/Vehicle.h"
#include "world/Visible.h"

#include <algorithm>
#include <string>
#include <vector>

bool MovingVisibleCollider::runPass(ObjectID id, Moving* mover, bool& needsAnotherPass) {
  MoverAndVisiblesCollider pass(id, mover);
  mGrid.refresh();
  // The visibles the pass began with: after an answered collision the grid
  // is made again, and what the answer made is not tested in this pass.
  const std::vector<ObjectID>* listed = &mGrid.listedIDs();
  ObjectID after = 0;
  bool again = true;
  while (again) {
    again = false;
    mGrid.query(VisibleGrid::footprintOf(mover->getCollisionArea().getBoundingBox()), mCandidates);
    for (auto candidate = std::upper_bound(mCandidates.begin(), mCandidates.end(), after);
         candidate != mCandidates.end(); ++candidate) {
      const ObjectID visibleID = *candidate;
      if (listed == &mPassListed && !std::binary_search(listed->begin(), listed->end(), visibleID)) continue;
      Visible* visible = kindOf<Visible>(ObjectPool::find(visibleID));
      if (visible == nullptr) continue;  // gone since the pass began
      const int hits = pass.getHits();
      pass(visibleID, visible);
      if (pass.getHits() == hits) continue;
      // An answered collision moves the mover, its parts, or anything a
      // blast reaches: the grid is made again for where everything now is,
      // and the pass goes on with the visibles after this one near the
      // mover. Every visible it leaves out is apart from the mover, as
      // testing it would find.
      if (listed != &mPassListed) {
        mPassListed = *listed;
        listed = &mPassListed;
      }
      mGrid.markStale();
      mGrid.refresh();
      after = visibleID;
      again = true;
      break;
    }
  }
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
  // The responses move by speeds and cannot get a deep overlap apart within
  // a frame; pushed out of what it overlaps, the mover is free all the same.
  const bool freed = pushMoverOutOfOverlaps(mover);
  mGrid.markStale();
  if (freed) return;
  if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("Too many collisions (" + std::to_string(kMaxExtraPasses) +
                          ") of an object in a single frame, giving up.");
  }
  // A vehicle that cannot be separated goes back to where it last was whole,
  // unless it overlaps there too (placed so, or pushed into since): going
  // back would only undo the pushes, so it stays and parts in later frames.
  Vehicle* vehicle = dynamic_cast<Vehicle*>(ObjectPool::find(id));
  if (vehicle == nullptr) return;
  const Kinematics before = vehicle->getKinematics();
  vehicle->resetToLastGoodPosition();
  vehicle->pushBy(math::Vector::ZERO);  // its boxes and parts where it now is
  if (overlapsSolid(vehicle)) {
    vehicle->getKinematics() = before;
    vehicle->pushBy(math::Vector::ZERO);
    return;
  }
  if (ErrorLog::isEnabled('e')) ErrorLog::printString("Bad collision - resetting object to previous frame.");
}
