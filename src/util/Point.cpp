/*
 * Prints a point as text, for example "Point: (1,2.5,-3)".
 */
#include "util/Point.h"

#include <ostream>

namespace math {

std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << "Point: (" << point.x << ',' << point.y << ',' << point.z << ')';
}

}  // namespace math
