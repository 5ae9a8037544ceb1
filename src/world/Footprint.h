#ifndef QV_WORLD_FOOTPRINT_H
#define QV_WORLD_FOOTPRINT_H

#include "util/Box.h"
#include "util/Point.h"

class AbstractWorldObject;

// The two-dimensional footprint of an oriented box that the collision tests
// work on: the corners 0, 2, 6 and 4 of the box (a loop around its face on
// the positive side of the third axis), the first corner again to close the
// loop, and the object the footprint belongs to.
class Footprint {
public:
  static constexpr int kPointCount = 5;
  static constexpr int kCornerCount = 4;  // the loop without its closing point

  explicit Footprint(const math::Box& box, const AbstractWorldObject* owner = nullptr);

  const math::Point& getPoint(int index) const { return mPoints[index]; }
  const AbstractWorldObject* getOwner() const { return mOwner; }

private:
  math::Point mPoints[kPointCount];
  const AbstractWorldObject* mOwner;
};

#endif
