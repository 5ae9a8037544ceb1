/*
 * Sends the corners in immediate mode in the order given, each texture point before the vertex
 * that picks it up.
 */
#include "gui/TexturedQuad.h"

#include "graphics/GLCalls.h"

namespace gui {

void drawTexturedQuad(const QuadCorner (&corners)[4]) {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glBegin(GL_QUADS);
  for (const QuadCorner& corner : corners) {
    gl.glTexCoord2f(corner.u, corner.v);
    gl.glVertex3f(corner.x, 0.0f, corner.y);
  }
  gl.glEnd();
}

}  // namespace gui
