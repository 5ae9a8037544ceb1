/*
 * Keeps rectangles and lines in two lists and repaints both on every drawSelf. Stored colours stay
 * as given, since the component's alpha is multiplied into a copy while drawing, so a later fade
 * also reaches shapes added before it. Untextured shapes go through GuiDrawer, textured rectangles
 * straight to OpenGL.
 */
#include "gui/Ornamentation.h"

#include "graphics/GLCalls.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiEngineLink.h"
#include "gui/GuiMode.h"
#include "util/Point.h"

#include <cmath>

namespace {

// A colour alpha of 200 at opacity 0.5 gives 100; fractions are cut off.
Color withOpacity(Color color, float opacity) {
  color.setAlpha(static_cast<unsigned>(gui::truncateToInt(static_cast<float>(color.getAlpha()) * opacity)));
  return color;
}

// How often the texture repeats across a length.
float repeats(float scalar, float length) {
  // A scale of 2 across 1500 units gives 2 * 0.001 * 1500 = 3 copies.
  return std::fabs(scalar) > Ornamentation::kNoScale ? scalar * Ornamentation::kScaleUnit * length : 1.0f;
}

}  // namespace

void Ornamentation::addLine(float x0, float z0, float x1, float z1, float width, Color color) {
  mLines.push_back(Line{x0, z0, x1, z1, width, color});
}

// Only the texture's pointer is stored, so the texture must stay valid for as long as this
// component is drawn.
void Ornamentation::addRect(float x0, float z0, float x1, float z1, Color color, graphics::Texture* texture,
                            float textureScalarX, float textureScalarZ) {
  mRects.push_back(Rect{x0, z0, x1, z1, texture, color, textureScalarX, textureScalarZ});
}

void Ornamentation::drawSelf() {
  for (const Rect& rect : mRects) drawRect(rect);
  GuiDrawer drawer;
  // One two-point buffer serves every line, and y stays 0 because the shapes lie in the x-z plane.
  std::vector<math::Point> points(2);
  for (const Line& line : mLines) {
    points[0] = math::Point(line.x0, 0.0f, line.z0);
    points[1] = math::Point(line.x1, 0.0f, line.z1);
    drawer.drawLines(points, withOpacity(line.color, getAlpha()), false, line.width, false, nullptr);
  }
}

void Ornamentation::drawRect(const Rect& rect) {
  const Color color = withOpacity(rect.color, getAlpha());
  if (rect.texture == nullptr) {
    GuiDrawer().drawRectangle(rect.x0, rect.z0, rect.x1, rect.z1, color, true, 0);
    return;
  }
  gui::cacheAndBind(rect.texture);
  const float u = repeats(rect.textureScalarX, rect.x1 - rect.x0);
  const float v = repeats(rect.textureScalarZ, rect.z1 - rect.z0);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glColor4ubv(color.getData());
  gl.glBegin(GL_QUADS);
  gl.glTexCoord2f(0.0f, 0.0f);
  gl.glVertex3f(rect.x0, 0.0f, rect.z0);
  gl.glTexCoord2f(0.0f, v);
  gl.glVertex3f(rect.x0, 0.0f, rect.z1);
  gl.glTexCoord2f(u, v);
  gl.glVertex3f(rect.x1, 0.0f, rect.z1);
  gl.glTexCoord2f(u, 0.0f);
  gl.glVertex3f(rect.x1, 0.0f, rect.z0);
  gl.glEnd();
}
