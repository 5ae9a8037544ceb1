/*
 * Turns a probe into a planar segment one direction vector long and keeps the smallest t over
 * successive offers.
 */
#include "world/LineProbeHit.h"

#include "world/CollisionData.h"
#include "world/SegmentList.h"

LineProbeHit::LineProbeHit(const LineProbe& probe)
    : mSegment(probe.getOrigin().x, probe.getOrigin().y, probe.getOrigin().x + probe.getDirection().x,
               probe.getOrigin().y + probe.getDirection().y),
      mPoint(0.0f, 0.0f, 0.0f) {}

bool LineProbeHit::offer(const SegmentList& outline, ObjectID object) {
  CollisionData crossing;
  if (!outline.intersectSegment(mSegment, crossing)) return false;
  // mT has no meaning before the first hit, so mHit is tested first.
  if (mHit && crossing.getT() >= mT) return false;
  mHit = true;
  mT = crossing.getT();
  mPoint = mSegment.pointAt(mT);
  mObject = object;
  return true;
}
