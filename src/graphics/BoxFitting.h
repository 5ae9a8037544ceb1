#ifndef QV_GRAPHICS_BOXFITTING_H
#define QV_GRAPHICS_BOXFITTING_H

#include "util/Box.h"
#include "util/Point.h"

#include <cstddef>

namespace graphics {

// The smallest-volume box upright on +Z around the points, trying the turns
// 0, step, 2 step, ... below a quarter turn (the first of equal volumes
// wins). An empty or non-finite point set reports "minimizedSize >= 0.0f"
// under the source name and leaves an empty box (half extents -1000000).
void minimizeBox(const math::Point* points, size_t count, math::Box& out, float step, const char* source);

// The corners of the world-aligned box around an oriented box.
void boxExtent(const math::Box& box, math::Point& min, math::Point& max);

// Widens the running bounds to take in the two corners.
void extendBounds(const math::Point& low, const math::Point& high, math::Point& min, math::Point& max);

}  // namespace graphics

#endif
