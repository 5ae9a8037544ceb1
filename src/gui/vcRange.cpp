/*
 * Turns presses and drags on a dial into the opening of a wedge that is symmetric about straight
 * up, and draws the wedge over the dial's face. A press in the ring only records the step it would
 * make. handleComponentEvent marks the gesture as a drag if one starts, and mouseUp carries the
 * step out only if none did. mStepPending and mDragging hold that decision between the calls, and
 * mouseUp clears both for the next press.
 */
#include "gui/vcRange.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/GuiEngineLink.h"
#include "util/ErrorLog.h"

#include <cmath>

namespace {

constexpr float kRadiansPerDegree = 0.017453294f;

graphics::Texture* texture(const char* name) { return TextureManager::getTexture(TextureManager::getHandle(name)); }

}  // namespace

vcRange::vcRange(float minVal, float maxVal, float startVal, float incVal, float snapValue)
    : ValueControl(nullptr, nullptr, false, minVal, maxVal, startVal, incVal, snapValue) {
  mBackTexture = texture(DialRing::kRingsTexture);
  mFrontTexture = texture(kRangeTexture);
  setQuickHelp("Click and drag; for fine adjustments,|click with either button in the outer ring.");
}

bool vcRange::handleComponentEvent(const Event& event) {
  // Claims the drag only if the press was in the ring and the event names this control; other
  // events go to the base class.
  if (event.type == EvMouseDragLeftStart && mStepPending && namesEqual(event.target, getName())) {
    mDragging = true;
    return true;
  }
  return ValueControl::handleComponentEvent(event);
}

bool vcRange::mouseDown(bool left, float x, float y) {
  mRing.prepare(getHeight());
  float radius = 0.0f, angle = 0.0f;
  DialRing::polar(x, y, getWidth(), getHeight(), radius, angle);
  if (mRing.holds(radius)) {
    // Outside the wedge widens it, inside narrows it.
    const bool outside = std::fabs(angle) - snappedValue() / 2.0f > 0.0f;
    // The value is the whole opening, so half of it is compared: at 90 the edges lie at 45
    // degrees, and a press at 60 on either side widens. A press exactly on an edge narrows.
    mPendingStepKind = outside ? (left ? 0 : 2) : (left ? 1 : 3);
    mStepPending = true;
  }
  mButtonHeld = true;
  return true;
}

bool vcRange::mouseDrag(float x, float y) {
  float radius = 0.0f, angle = 0.0f;
  DialRing::polar(x, y, getWidth(), getHeight(), radius, angle);
  const float old = snappedValue();
  // The sign of the angle is dropped, so 30 degrees to the left or right both give an opening of
  // 60.
  setValue(2.0f * std::fabs(angle));
  sendMajorChange(old);
  sendMinorChange(old);
  return true;
}

bool vcRange::mouseUp(bool) {
  if (mStepPending && !mDragging) {
    const float old = snappedValue();
    step(mPendingStepKind);
    sendMinorChange(old);
  }
  mButtonHeld = false;
  mDragging = false;
  mStepPending = false;
  sendNotification(EvUpUI);
  snapToGrid();
  return mActive;
}

void vcRange::drawSelf() {
  const DialRing::Colors colors = DialRing::colors(*this);
  DialRing::drawFace(*this, mBackTexture, colors.ring);
  gui::cacheAndBind(mFrontTexture);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glColor4ubv(colors.pointer.getData());
  gl.glPushMatrix();
  // drawWedge works in coordinates about the centre; the matrix is restored before the value is
  // written.
  gl.glTranslatef(getWidth() / 2.0f, 0.0f, getHeight() / 2.0f);
  drawWedge(snappedValue() / 2.0f);
  gl.glPopMatrix();
  DialRing::drawValue(*this, colors.text);
}

void vcRange::drawWedge(float c) const {
  // Beyond 180 the two halves would overlap, so an opening above 360 is reported and not drawn.
  if (c > 180.0f) {
    ErrorLog::suspend("vcRange", __LINE__, "false");
    return;
  }
  const float w = getWidth();
  const float h = getHeight();
  const float hw = w / 2.0f;
  const float hh = h / 2.0f;
  graphics::GLCalls& gl = graphics::glCalls();
  // The texture follows position, so the wedge shows its part of it.
  auto corner = [&gl, w, h](float x, float y) {
    gl.glTexCoord2f(0.5f + x / w, 0.5f + y / h);
    gl.glVertex3f(x, 0.0f, y);
  };
  enableGLCap(GL_POLYGON_SMOOTH);
  gl.glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  gl.glBegin(GL_TRIANGLES);
  for (const float side : {1.0f, -1.0f}) {
    // Each half is cut along the box's outline as triangles from the centre. Up to 45 degrees the
    // edge meets the top side and one triangle is enough; the limits of 45 and 135 fit a square
    // box.
    if (c <= 45.0f) {
      corner(0.0f, -hh);
      corner(0.0f, 0.0f);
      corner(side * std::tan(c * kRadiansPerDegree) * hh, -hh);
      continue;
    }
    corner(0.0f, -hh);
    corner(0.0f, 0.0f);
    corner(side * hw, -hh);
    if (c <= 135.0f) {
      corner(side * hw, -hh);
      corner(0.0f, 0.0f);
      // The edge meets the vertical side here: c = 90 gives height 0, level with the centre, and c
      // = 135 gives +hw, the bottom corner.
      corner(side * hw, -hw * std::tan((90.0f - c) * kRadiansPerDegree));
      continue;
    }
    corner(side * hw, -hh);
    corner(0.0f, 0.0f);
    corner(side * hw, hh);
    corner(side * hw, hh);
    corner(0.0f, 0.0f);
    // Past the bottom corner the edge runs back along the bottom side, reaching x = 0 at c = 180.
    corner(side * std::tan((180.0f - c) * kRadiansPerDegree) * hh, hh);
  }
  gl.glEnd();
  disableGLCap(GL_POLYGON_SMOOTH);
}
