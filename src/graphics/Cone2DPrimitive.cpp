#include "graphics/Cone2DPrimitive.h"

#include "graphics/GLCalls.h"
#include "util/Angles.h"

#include <algorithm>
#include <cmath>

void Cone2DPrimitive::draw() {
  graphics::GLCalls& gl = graphics::glCalls();
  const int steps = std::max(mCone.getNumPoints(), 2);
  const float first = mCone.getHeading() - mCone.getSpread() / 2.0f;
  gl.glBegin(GL_LINE_LOOP);
  gl.glVertex3f(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < steps; ++i) {
    const float angle = math::degToRad(first + mCone.getSpread() * static_cast<float>(i) / (steps - 1));
    gl.glVertex3f(mCone.getRange() * std::cos(angle), mCone.getRange() * std::sin(angle), 0.0f);
  }
  gl.glEnd();
}

math::Box Cone2DPrimitive::getBox(const math::Position& object) const {
  math::Box box;
  box.center = worldPositionFor(object).point();
  box.halfExtent[0] = box.halfExtent[1] = mCone.getRange();
  box.radius = box.computeRadius();
  return box;
}
