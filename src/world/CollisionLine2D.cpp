/*
 * Tests a line segment against outlines in world space. The end points are placed by transform, so
 * it has to run before the tests or getBox can answer for an object. Both tests build an outline
 * and leave the hit to report, which writes to the data only when the probe finds a crossing.
 */
#include "world/CollisionLine2D.h"

#include "util/Matrix4.h"
#include "world/CollisionData.h"
#include "world/LineProbeHit.h"
#include "world/SegmentList.h"

#include <cmath>

math::Box CollisionLine2D::getBox() const {
  math::Box box;
  box.center = math::Point((mWorldStart.x + mWorldEnd.x) / 2.0f, (mWorldStart.y + mWorldEnd.y) / 2.0f,
                           (mWorldStart.z + mWorldEnd.z) / 2.0f);
  // Ends (0, 0, 0) and (4, -2, 0) give centre (2, -1, 0) and half extents 2, 1 and 0.
  box.halfExtent[0] = std::fabs(mWorldEnd.x - mWorldStart.x) / 2.0f;
  box.halfExtent[1] = std::fabs(mWorldEnd.y - mWorldStart.y) / 2.0f;
  box.halfExtent[2] = std::fabs(mWorldEnd.z - mWorldStart.z) / 2.0f;
  box.radius = box.computeRadius();
  return box;
}

void CollisionLine2D::transform(const math::Position& object) {
  const math::Matrix4 place(object);
  // Starts from the local ends each time; otherwise successive placements would add up.
  mWorldStart = mLocalStart;
  mWorldEnd = mLocalEnd;
  place.transformPoint(mWorldStart);
  place.transformPoint(mWorldEnd);
}

bool CollisionLine2D::report(const SegmentList& outline, CollisionData* data) const {
  LineProbeHit hit(LineProbe(mWorldStart, mWorldEnd));
  if (!hit.offer(outline, 0)) return false;
  data->setT(hit.getT());
  data->setPoint(hit.getPoint());
  return true;
}

bool CollisionLine2D::collideWithStructure(const graphics::Group& structure, CollisionData* data) {
  // A room's outline has more edges than a list keeps inline: one list,
  // reused, so that testing every object each frame allocates nothing.
  static SegmentList outline;
  SegmentList::fromGroup(structure, outline);
  return report(outline, data);
}

bool CollisionLine2D::collideWithBox(const math::Box& box, CollisionData* data) {
  SegmentList outline;
  SegmentList::fromBox(box, outline);
  return report(outline, data);
}
