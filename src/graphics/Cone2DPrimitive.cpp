#include "graphics/Cone2DPrimitive.h"

#include "graphics/GLCalls.h"
#include "util/Angles.h"

#include <algorithm>
#include <cmath>

void Cone2DPrimitive::draw() {
  const graphics::GLCalls& gl = graphics::glCalls();
  const int steps = std::max(mCone.getNumPoints(), 2);
  const float first = mCone.getHeading() - mCone.getSpread() / 2.0f;
  graphics::callGL(gl.begin, static_cast<GLenum>(GL_LINE_LOOP));
  graphics::callGL(gl.vertex3f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < steps; ++i) {
    const float angle = math::degToRad(first + mCone.getSpread() * static_cast<float>(i) / (steps - 1));
    graphics::callGL(gl.vertex3f, mCone.getRange() * std::cos(angle), mCone.getRange() * std::sin(angle), 0.0f);
  }
  graphics::callGL(gl.end);
}

math::Box Cone2DPrimitive::getBox(const math::Position& object) const {
  math::Box box;
  box.center = worldPositionFor(object).point();
  box.halfExtent[0] = box.halfExtent[1] = mCone.getRange();
  box.radius = box.computeRadius();
  return box;
}
