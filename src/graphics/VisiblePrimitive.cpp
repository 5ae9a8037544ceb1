/*
 * Places a primitive relative to its owner, runs its fade and age, and offers drawing helpers to
 * derived classes. The stored world position is the one from the last placement, so placement must
 * precede drawBoxAtPlace.
 */
#include "graphics/VisiblePrimitive.h"

#include "graphics/DebugDrawing.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/Matrix4.h"

VisiblePrimitive::VisiblePrimitive() : mID(nextUniqueId()) {}

void VisiblePrimitive::applyFadeColor() const {
  const Color color = mVisualProperties.getCurrentColor();
  graphics::glCalls().glColor4f(color.getRedF(), color.getGreenF(), color.getBlueF(), color.getAlphaF());
}

void VisiblePrimitive::drawBoxAtPlace() {
  // The box at the primitive's point, without the owner's heading.
  const math::Position place(getWorldPosition().point(), math::Vector::FORWARD, math::Vector::UP);
  math::Box box = getLocalBox();
  math::Matrix4(place).transformBox(box);
  setMatrixMode(GL_MODELVIEW);
  graphics::glCalls().glPushMatrix();
  // The box is already in world coordinates, so the view matrix alone replaces the modelview; the
  // push and pop bring the caller's matrix back.
  graphics::glCalls().glLoadMatrixf(getViewMatrix().getData());
  drawBoundingBox(box, Color(kDebugPaletteColor));
  graphics::glCalls().glPopMatrix();
}

void VisiblePrimitive::placeAt(const math::Position& object) { computeWorldPosition(object); }

const math::Position& VisiblePrimitive::computeWorldPosition(const math::Position& owner) {
  mWorldPosition = worldPositionFor(owner);
  return mWorldPosition;
}

math::Position VisiblePrimitive::worldPositionFor(const math::Position& object) const {
  if (!mHasLocalPosition) return object;
  math::Position world = mLocalPosition;
  math::Matrix4(object).transformPosition(world);
  return world;
}

void VisiblePrimitive::setActive(bool active) {
  mActive = active;
  if (active) mVisualProperties.reset();
}

void VisiblePrimitive::update(float seconds) {
  // Written as a negation so that NaN is caught along with negative times.
  if (!(seconds >= 0.0f)) ErrorLog::suspend("VisiblePrimitive", __LINE__, "timePassed >= 0");
  mAge += seconds;
  mVisualProperties.advance(seconds);
  // The finished flag survives switching off; setActive(true) clears it, so the fade can run
  // again.
  if (mVisualProperties.isFinished()) setActive(false);
}
