/*
 * Draws a line segment attached to an object and supplies its bounding boxes. The draw and getBox
 * first carry the two end points through the object's position, while getLocalBox stays in the
 * object's own frame. Nothing is kept between calls but the stored line and the local box, which
 * each getLocalBox call works out afresh and returns by reference.
 */
#include "graphics/Line2DPrimitive.h"

#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"

#include <cmath>

namespace {
// Where the draw checks for GL errors.
constexpr int kCheckMatrix = 1;
constexpr int kCheckState = 2;
constexpr int kCheckLine = 3;
constexpr int kCheckRestore = 4;
constexpr int kCheckPop = 5;
}  // namespace

void Line2DPrimitive::draw() {
  if (!isActive()) return;
  graphics::GLCalls& gl = graphics::glCalls();
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  // The view matrix alone is loaded, since the end points are moved to the world on the CPU below;
  // the push and the final pop keep the caller's matrix.
  gl.glLoadMatrixf(getViewMatrix().getData());
  graphics::checkGLErrors("Line2DPrimitive", kCheckMatrix);
  applyFadeColor();
  disableGLCap(GL_TEXTURE_2D);
  enableGLCap(GL_BLEND);
  graphics::checkGLErrors("Line2DPrimitive", kCheckState);
  if (mLine.getWidth() < 1) {
    ErrorLog::printError(
        "Line2DPrimitive: line width is 0, not drawing... shouldn't you fix this, or remove this Line2DPrimitive?  "
        "Isn't this wasteful?\n");
  } else {
    const math::Matrix4 place(getWorldPosition());
    math::Point start = mLine.getStart();
    math::Point end = mLine.getEnd();
    place.transformPoint(start);
    place.transformPoint(end);
    gl.glLineWidth(static_cast<float>(mLine.getWidth()));
    gl.glBegin(GL_LINES);
    gl.glVertex3f(start.x, start.y, start.z);
    gl.glVertex3f(end.x, end.y, end.z);
    gl.glEnd();
  }
  graphics::checkGLErrors("Line2DPrimitive", kCheckLine);
  // Reached for a too thin line as well. Both states are set outright, whatever was in force
  // before the draw.
  enableGLCap(GL_TEXTURE_2D);
  disableGLCap(GL_BLEND);
  graphics::checkGLErrors("Line2DPrimitive", kCheckRestore);
  gl.glPopMatrix();
  graphics::checkGLErrors("Line2DPrimitive", kCheckPop);
}

math::Box Line2DPrimitive::getBox(const math::Position& object) const {
  const math::Matrix4 place(worldPositionFor(object));
  math::Point start = mLine.getStart();
  math::Point end = mLine.getEnd();
  place.transformPoint(start);
  place.transformPoint(end);
  math::Box box;
  // Placed ends (2, 0, 0) and (6, 4, 0) give the centre (4, 2, 0) and half extents 2, 2 and 0;
  // fabs keeps these positive whichever end is larger.
  box.center = math::Point((start.x + end.x) / 2.0f, (start.y + end.y) / 2.0f, (start.z + end.z) / 2.0f);
  box.halfExtent[0] = std::fabs(end.x - start.x) / 2.0f;
  box.halfExtent[1] = std::fabs(end.y - start.y) / 2.0f;
  box.halfExtent[2] = std::fabs(end.z - start.z) / 2.0f;
  box.radius = box.computeRadius();
  return box;
}

const math::Box& Line2DPrimitive::getLocalBox() {
  const math::Point& start = mLine.getStart();
  const math::Point& end = mLine.getEnd();
  const math::Vector d(start, end);
  const float length = d.length();
  mLocalBox.center = math::Point((start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2);
  // Written as a negation so that a length that is not a number takes this branch too.
  if (!(length > 0.0f)) {
    mLocalBox.axis[0] = math::Vector::FORWARD;
    mLocalBox.axis[1] = math::Vector::LEFT;
    mLocalBox.axis[2] = math::Vector::UP;
    mLocalBox.halfExtent[0] = mLocalBox.halfExtent[1] = mLocalBox.halfExtent[2] = 0.0f;
  } else {
    math::Vector first = d;
    first.normalize();
    // For a sloping line the product is shorter than 1: (0.6, 0, 0.8) gives (0, 0.6, 0), so it is
    // normalised next.
    math::Vector second = math::cross(math::Vector::UP, first);
    // Straight up or down the line has no ground direction: keep +Y then.
    second.normalizeSafe();
    if (second.lengthSquared() == 0.0f) second = math::Vector::LEFT;
    mLocalBox.axis[0] = first;
    mLocalBox.axis[1] = second;
    mLocalBox.axis[2] = math::Vector::UP;
    mLocalBox.halfExtent[0] = length / 2;
    mLocalBox.halfExtent[1] = 0.0f;
    mLocalBox.halfExtent[2] = (end.z - start.z) / 2;
  }
  mLocalBox.radius = mLocalBox.computeRadius();
  return mLocalBox;
}
