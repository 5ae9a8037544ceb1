#ifndef QV_WORLD_LINEPROBEHIT_H
#define QV_WORLD_LINEPROBEHIT_H

#include "util/Point.h"
#include "world/AbstractWorldObject.h"
#include "world/LineProbe.h"
#include "world/LineSegment.h"

class SegmentList;

// The earliest crossing of a probe with the outlines offered to it: each
// outline is crossed with the probe's segment, and a crossing counts when
// it comes before every earlier one (at an equal t the earlier offer
// stays). The point is the probe's own point at that t.
class LineProbeHit {
public:
  explicit LineProbeHit(const LineProbe& probe);

  // True when the outline's crossing became the earliest.
  bool offer(const SegmentList& outline, ObjectID object);

  bool isHit() const { return mHit; }
  float getT() const { return mT; }
  const math::Point& getPoint() const { return mPoint; }
  ObjectID getObject() const { return mObject; }
  const LineSegment& getSegment() const { return mSegment; }

private:
  LineSegment mSegment;
  bool mHit = false;
  float mT = 0.0f;
  math::Point mPoint;
  ObjectID mObject = 0;
};

#endif
