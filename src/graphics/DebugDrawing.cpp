#include "graphics/DebugDrawing.h"

DebugDrawingCounts& debugDrawingCounts() {
  static DebugDrawingCounts counts;
  return counts;
}

void drawDebugVectors() { ++debugDrawingCounts().drawn; }
void expireDebugVectors() { ++debugDrawingCounts().vectorsExpired; }
void expireDebugBoxes() { ++debugDrawingCounts().boxesExpired; }
