#include "graphics/Line2DPrimitive.h"

#include "graphics/GLCalls.h"
#include "util/Matrix4.h"

#include <cmath>

void Line2DPrimitive::draw() {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glBegin(GL_LINES);
  gl.glVertex3f(mLine.getStart().x, mLine.getStart().y, mLine.getStart().z);
  gl.glVertex3f(mLine.getEnd().x, mLine.getEnd().y, mLine.getEnd().z);
  gl.glEnd();
}

math::Box Line2DPrimitive::getBox(const math::Position& object) const {
  const math::Matrix4 place(worldPositionFor(object));
  math::Point start = mLine.getStart();
  math::Point end = mLine.getEnd();
  place.transformPoint(start);
  place.transformPoint(end);
  math::Box box;
  box.center = math::Point((start.x + end.x) / 2.0f, (start.y + end.y) / 2.0f, (start.z + end.z) / 2.0f);
  box.halfExtent[0] = std::fabs(end.x - start.x) / 2.0f;
  box.halfExtent[1] = std::fabs(end.y - start.y) / 2.0f;
  box.halfExtent[2] = std::fabs(end.z - start.z) / 2.0f;
  box.radius = box.computeRadius();
  return box;
}
