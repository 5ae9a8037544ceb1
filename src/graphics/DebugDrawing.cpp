#include "graphics/DebugDrawing.h"

#include "graphics/GLCalls.h"

namespace {

// The twelve edges of a box as pairs of corner flags (each pair differs in
// one negated axis).
const int kBoxEdges[12][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}, {0, 2}, {4, 6},
                              {1, 3}, {5, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}};

}  // namespace

DebugDrawingCounts& debugDrawingCounts() {
  static DebugDrawingCounts counts;
  return counts;
}

void drawDebugVectors() { ++debugDrawingCounts().drawn; }
void expireDebugVectors() { ++debugDrawingCounts().vectorsExpired; }
void expireDebugBoxes() { ++debugDrawingCounts().boxesExpired; }

void drawBoundingBox(const math::Box& box, const Color& colour) {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glDisable(GL_TEXTURE_2D);
  gl.glDisable(GL_BLEND);
  gl.glDisable(GL_LIGHTING);
  gl.glColor4ub(colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha());
  gl.glBegin(GL_LINES);
  math::Point corner;
  for (const auto& edge : kBoxEdges) {
    for (int end = 0; end < 2; ++end) {
      box.getCorner(edge[end], corner);
      gl.glVertex3f(corner.x, corner.y, corner.z);
    }
  }
  gl.glEnd();
}

void addDebugVector(const math::Point&, const math::Vector&, const Color&, int) { ++debugDrawingCounts().vectorsAdded; }
