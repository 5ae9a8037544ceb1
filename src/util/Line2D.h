#ifndef QV_UTIL_LINE2D_H
#define QV_UTIL_LINE2D_H

#include "util/Point.h"

namespace math {

// A flat line from start to end, drawn with a width in pixels (0: not
// drawn). A box carried in this record has its opposite corners as start and
// end and the width 1.
class Line2D {
public:
  Line2D() = default;
  Line2D(const Point& start, const Point& end, int width) : mStart(start), mEnd(end), mWidth(width) {}

  const Point& getStart() const { return mStart; }
  const Point& getEnd() const { return mEnd; }
  int getWidth() const { return mWidth; }
  void setStart(const Point& start) { mStart = start; }
  void setEnd(const Point& end) { mEnd = end; }
  void setWidth(int width) { mWidth = width; }

private:
  Point mStart;
  Point mEnd;
  int mWidth = 0;
};

}  // namespace math

#endif
