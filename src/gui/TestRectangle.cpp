/*
 * Draws one flat, untextured quad in the component's own frame, at y = 0 with its height along z.
 * The colour lives in three fields that flyover and flyoff events set and the next drawSelf reads.
 */
#include "gui/TestRectangle.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"

TestRectangle::TestRectangle() { setAlpha(1.0f); }

void TestRectangle::drawSelf() {
  graphics::GLCalls& gl = graphics::glCalls();
  const float w = getWidth();
  const float h = getHeight();
  // A bound texture would mix with the plain colour, so texturing is off for the quad and on again
  // afterwards, whatever it was before.
  disableGLCap(GL_TEXTURE_2D);
  gl.glColor4f(mRed, mGreen, mBlue, getAlpha());
  // Both windings, so it shows whichever faces are culled.
  gl.glBegin(GL_QUADS);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  gl.glVertex3f(0.0f, 0.0f, h);
  gl.glVertex3f(w, 0.0f, h);
  gl.glVertex3f(w, 0.0f, 0.0f);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  gl.glVertex3f(w, 0.0f, 0.0f);
  gl.glVertex3f(w, 0.0f, h);
  gl.glVertex3f(0.0f, 0.0f, h);
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
}

bool TestRectangle::handleComponentEvent(const Event& event) {
  if (!namesEqual(event.target, getName())) return false;
  if (event.type == EvMouseMoveFlyover) {
    mRed = 0.0f;
    mGreen = 1.0f;
    mBlue = 1.0f;
    return true;
  }
  if (event.type == EvMouseMoveFlyoff) {
    mRed = 0.0f;
    mGreen = 1.0f;
    mBlue = 0.0f;
    return true;
  }
  return false;
}
