#ifndef QV_WORLD_COLLISIONLINE2D_H
#define QV_WORLD_COLLISIONLINE2D_H

#include "util/Line2D.h"
#include "util/Point.h"
#include "world/CollisionPrimitive2D.h"

class SegmentList;

// A line segment of an object's collision geometry. It is placed by the
// object's own position: a local position set on it does not move it.
class CollisionLine2D : public CollisionPrimitive2D {
public:
  explicit CollisionLine2D(const math::Line2D& line) : mLocalStart(line.getStart()), mLocalEnd(line.getEnd()) {}

  CollisionPrimitive2D* clone() const override { return new CollisionLine2D(*this); }
  // The axis-aligned box of the world end points.
  math::Box getBox() const override;
  void transform(const math::Position& object) override;
  // The earliest crossing of the line with the outline: its t and the
  // line's point there; the normal and the objects are left as they are.
  bool collideWithStructure(const graphics::Group& structure, CollisionData* data) override;
  bool collideWithBox(const math::Box& box, CollisionData* data) override;

  const math::Point& getWorldStart() const { return mWorldStart; }
  const math::Point& getWorldEnd() const { return mWorldEnd; }

private:
  bool report(const SegmentList& outline, CollisionData* data) const;

  math::Point mLocalStart;
  math::Point mLocalEnd;
  math::Point mWorldStart;
  math::Point mWorldEnd;
};

#endif
