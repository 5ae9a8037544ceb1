#ifndef QV_WORLD_LINEPROBE_H
#define QV_WORLD_LINEPROBE_H

#include "util/Point.h"
#include "util/Vector.h"

// A straight line a line test follows in the XY plane: an origin and a
// direction (end minus start). A bounded probe ends at its end point.
class LineProbe {
public:
  LineProbe() : mOrigin(0.0f, 0.0f, 0.0f), mDirection(1.0f, 0.0f, 0.0f), mBounded(true) {}
  LineProbe(const math::Point& start, const math::Point& end)
      : mOrigin(start), mDirection(start, end), mBounded(true) {}
  LineProbe(const math::Point& origin, const math::Vector& direction)
      : mOrigin(origin), mDirection(direction), mBounded(false) {}

  const math::Point& getOrigin() const { return mOrigin; }
  const math::Vector& getDirection() const { return mDirection; }
  bool isBounded() const { return mBounded; }

private:
  math::Point mOrigin;
  math::Vector mDirection;
  bool mBounded;
};

#endif
