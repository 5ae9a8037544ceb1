/*
 * A dial that edits an angle with the pointer. DialRing::polar turns a point into a radius and an
 * angle; mouseDown uses them to either grab the notch or make one step, and mouseDrag stores the
 * angle directly. Wrapping is on only while the range spans kFullTurn, which followRange checks
 * again after each change of a bound.
 */
#include "gui/vcAngle.h"

#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "gui/GuiEngineLink.h"
#include "gui/TexturedQuad.h"

#include <cmath>

namespace {

graphics::Texture* texture(const char* name) { return TextureManager::getTexture(TextureManager::getHandle(name)); }

}  // namespace

vcAngle::vcAngle(bool wraps, float minVal, float maxVal, float startVal, float incVal, float snapValue)
    : ValueControl(nullptr, nullptr, wraps, minVal, maxVal, startVal, incVal, snapValue), mWantsWrap(wraps) {
  if (!(getMax() - getMin() >= kFullTurn)) setWraps(false);
  mBackTexture = texture(DialRing::kRingsTexture);
  mFrontTexture = texture(kNotchTexture);
  setQuickHelp("Click and drag; for fine adjustments,|click with either button in the outer ring.");
}

void vcAngle::followRange() {
  if (getMax() - getMin() >= kFullTurn) {
    // mWantsWrap keeps the constructor's request, so widening a narrowed range brings wrapping
    // back.
    if (mWantsWrap) setWraps(true);
  } else {
    setWraps(false);
  }
}

void vcAngle::setMin(float minimum) {
  ValueControl::setMin(minimum);
  followRange();
}

void vcAngle::setMax(float maximum) {
  ValueControl::setMax(maximum);
  followRange();
}

bool vcAngle::mouseDown(bool left, float x, float y) {
  mRing.prepare(getHeight());
  float radius = 0.0f, angle = 0.0f;
  DialRing::polar(x, y, getWidth(), getHeight(), radius, angle);
  if (mRing.holds(radius)) {
    // Takes the shorter way round: a press at 350 with the value at 10 gives 340, which becomes
    // -20, a step down.
    float d = angle - snappedValue();
    if (d > 180.0f) {
      d -= 360.0f;
    } else if (d < -180.0f) {
      d += 360.0f;
    }
    if (std::fabs(d) < kGrabAngle) {
      mDragging = true;
    } else {
      // The left button moves by the fine step, the other by the snap step. step sends the major
      // change itself, so only the minor one remains.
      const float old = snappedValue();
      // Counter-clockwise of the notch steps up.
      step(d > 0.0f ? (left ? 0 : 2) : (left ? 1 : 3));
      sendMinorChange(old);
    }
  }
  // Set even when the press missed the ring, so that the release still reaches mouseUp.
  mButtonHeld = true;
  return true;
}

bool vcAngle::mouseDrag(float x, float y) {
  float radius = 0.0f, angle = 0.0f;
  DialRing::polar(x, y, getWidth(), getHeight(), radius, angle);
  const float old = snappedValue();
  // The radius is ignored, so a drag keeps working off the ring.
  setValue(angle);
  sendMajorChange(old);
  sendMinorChange(old);
  return true;
}

void vcAngle::drawSelf() {
  const DialRing::Colors colors = DialRing::colors(*this);
  DialRing::drawFace(*this, mBackTexture, colors.ring);
  const float w = getWidth();
  const float h = getHeight();
  gui::cacheAndBind(mFrontTexture);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glColor4ubv(colors.pointer.getData());
  gl.glPushMatrix();
  // Moves the origin to the dial's centre, so the rotation turns the notch around it.
  gl.glTranslatef(w / 2.0f, 0.0f, h / 2.0f);
  // At the unsnapped value; positive angles turn screen-up towards
  // screen-left.
  gl.glRotatef(snappedValue() + snapRemainder(), 0.0f, 1.0f, 0.0f);
  // The notch is a square of 0.225 times the height: at height 80 it is 18 units wide and reaches
  // from 22 to 40 units from the centre.
  const float half = 0.1125f * h;
  gui::drawTexturedQuad({{0.1f, 0.875f, -half, -0.5f * h},
                         {0.1f, 0.17f, -half, -0.275f * h},
                         {0.95f, 0.17f, half, -0.275f * h},
                         {0.95f, 0.875f, half, -0.5f * h}});
  gl.glPopMatrix();
  DialRing::drawValue(*this, colors.text);
}
