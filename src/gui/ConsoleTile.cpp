/*
 * Draws a tinted texture as one quad in the x-z plane, or reports a missing texture and draws
 * nothing.
 */
#include "gui/ConsoleTile.h"

#include "graphics/GLCalls.h"
#include "gui/GuiEngineLink.h"
#include "util/ErrorLog.h"

void ConsoleTile::draw(const Color& color, float width, float height, float vOffset) {
  if (mTexture == nullptr) {
    ErrorLog::suspend("ConsoleTile", __LINE__, "texture != NULL");
    return;
  }
  gui::cacheAndBind(mTexture);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glColor4ubv(color.getData());
  gl.glBegin(GL_QUADS);
  // v runs against z: with vOffset 0.25 it goes from 1.25 at z = 0 to 0.25 at z = height.
  gl.glTexCoord2f(0.0f, vOffset + 1.0f);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  gl.glTexCoord2f(0.0f, vOffset);
  gl.glVertex3f(0.0f, 0.0f, height);
  gl.glTexCoord2f(1.0f, vOffset);
  gl.glVertex3f(width, 0.0f, height);
  gl.glTexCoord2f(1.0f, vOffset + 1.0f);
  gl.glVertex3f(width, 0.0f, 0.0f);
  gl.glEnd();
}
