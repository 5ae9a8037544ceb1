#ifndef QV_GRAPHICS_DEBUGDRAWING_H
#define QV_GRAPHICS_DEBUGDRAWING_H

// Least form of the queued debug drawings (vectors and boxes): nothing is
// queued yet. The counters show how often a frame asked for them.
void drawDebugVectors();
void expireDebugVectors();
void expireDebugBoxes();

struct DebugDrawingCounts {
  int drawn = 0;
  int vectorsExpired = 0;
  int boxesExpired = 0;
};
DebugDrawingCounts& debugDrawingCounts();

#endif
