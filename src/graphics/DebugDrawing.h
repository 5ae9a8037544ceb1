#ifndef QV_GRAPHICS_DEBUGDRAWING_H
#define QV_GRAPHICS_DEBUGDRAWING_H

#include "util/Box.h"
#include "util/Color.h"
#include "util/Point.h"
#include "util/Vector.h"

// Least form of the queued debug drawings (vectors and boxes): nothing is
// queued yet. The counters show how often a frame asked for them.
void drawDebugVectors();
void expireDebugVectors();
void expireDebugBoxes();
// Queues an arrow from the point along the vector, drawn for that many
// frames (least form: counted only).
void addDebugVector(const math::Point& start, const math::Vector& direction, const Color& colour, int frames);

// Draws the box's twelve edges as lines in the colour, with texturing,
// blending and lighting turned off.
void drawBoundingBox(const math::Box& box, const Color& colour);

struct DebugDrawingCounts {
  int drawn = 0;
  int vectorsExpired = 0;
  int boxesExpired = 0;
  int vectorsAdded = 0;
};
DebugDrawingCounts& debugDrawingCounts();

#endif
