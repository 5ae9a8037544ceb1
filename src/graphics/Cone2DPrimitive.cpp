/*
 * Places a flat cone in the world, works out its outline and draws it as a line loop or filled
 * triangles. placeAt stores the world position that the edge points and the outline start from, so
 * it has to come before draw. draw rebuilds the outline on each call while the primitive is
 * active, whereas getLocalBox and getBox use only the cone's data and, for getBox, the position
 * passed in.
 */
#include "graphics/Cone2DPrimitive.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/Angles.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this length a direction has no ground-plane angle.
constexpr float kFlat = 0.0001f;

// The angle of (x, y) about +Z from +X, in [0, 2 pi).
float groundAngle(float x, float y) {
  // acos covers only the half turn from 0 to pi, so the sign of y picks the other half: (0, -1)
  // gives pi / 2 and then 3 pi / 2. The clamp keeps rounding from pushing the ratio past 1, where
  // acos gives no number.
  const float length = std::sqrt(x * x + y * y);
  if (length < kFlat) return 0.0f;
  const float angle = std::acos(std::clamp(x / length, -1.0f, 1.0f));
  return y < 0.0f ? math::kTwoPi - angle : angle;
}

}  // namespace

void Cone2DPrimitive::placeAt(const math::Position& object) {
  VisiblePrimitive::placeAt(object);
  // Read after the base class has placed the primitive, as the world position comes from there.
  mPosition = getWorldPosition();
}

// For an owner facing +Y, a cone with heading 0, spread 60 and range 10 has p1 at 60 degrees and
// p2 at 120. Only the ground part of the owner's direction counts, and both ends stay at the
// owner's height.
void Cone2DPrimitive::calculateEdgePoints(math::Point& p1, math::Point& p2) const {
  const math::Point& o = mPosition.point();
  const float phi = groundAngle(mPosition.forward().x, mPosition.forward().y);
  const float h = math::degToRad(mCone.getHeading()) + phi;
  const float s = math::degToRad(mCone.getSpread());
  const float r = mCone.getRange();
  p1 = math::Point(o.x + r * std::cos(h - s / 2), o.y + r * std::sin(h - s / 2), o.z);
  p2 = math::Point(o.x + r * std::cos(h + s / 2), o.y + r * std::sin(h + s / 2), o.z);
}

const std::vector<math::Point>& Cone2DPrimitive::calculateNPoints(int n) {
  if (n < kMinPoints) {
    ErrorLog::printError("Cone2DPrimitive::calculateNPoints(): n must be 3 or higher, setting it to 3.\n");
    n = kMinPoints;
  } else if (n > kMaxPoints) {
    ErrorLog::printError("Cone2DPrimitive::calculateNPoints(): n must be 360 or lower, setting it to 360.\n");
    n = kMaxPoints;
  }
  math::Point p1, p2;
  calculateEdgePoints(p1, p2);
  const math::Point& o = mPosition.point();
  mPoints.resize(static_cast<size_t>(n));
  mPoints[0] = o;
  mPoints[1] = p2;
  // The angles are measured again from the points because heading plus owner angle may lie outside
  // one turn.
  const float a1 = groundAngle(p1.x - o.x, p1.y - o.y);
  const float a2 = groundAngle(p2.x - o.x, p2.y - o.y);
  const float radius = math::Vector(o, p1).length();
  // The arc runs from p2 down to p1 in n - 2 steps. With p2 at 30 degrees, p1 at 330 and n = 5, p1
  // counts as -30, the step is -20 and the points between lie at 10 and -10. With n = 3 the loop
  // adds none.
  const float step = ((a1 > a2 ? a1 - math::kTwoPi : a1) - a2) / static_cast<float>(n - 2);
  for (int i = 1; i <= n - 3; ++i) {
    const float a = a2 + static_cast<float>(i) * step;
    mPoints[static_cast<size_t>(i + 1)] = math::Point(o.x + radius * std::cos(a), o.y + radius * std::sin(a), o.z);
  }
  mPoints[static_cast<size_t>(n - 1)] = p1;
  return mPoints;
}

const math::Box& Cone2DPrimitive::getLocalBox() {
  const float h = math::degToRad(mCone.getHeading());
  const float s = math::degToRad(mCone.getSpread());
  const float r = mCone.getRange();
  const float xs[3] = {0.0f, r * std::cos(h - s / 2), r * std::cos(h + s / 2)};
  const float ys[3] = {0.0f, r * std::sin(h - s / 2), r * std::sin(h + s / 2)};
  const auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2]});
  const auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2]});
  mLocalBox.center = math::Point((minX + maxX) / 2, (minY + maxY) / 2, 0.0f);
  mLocalBox.halfExtent[0] = (maxX - minX) / 2;
  mLocalBox.halfExtent[1] = (maxY - minY) / 2;
  mLocalBox.halfExtent[2] = 0.0f;
  mLocalBox.radius = mLocalBox.computeRadius();
  return mLocalBox;
}

void Cone2DPrimitive::draw() {
  if (!isActive()) return;
  const std::vector<math::Point>& points = calculateNPoints(mCone.getNumPoints());
  graphics::GLCalls& gl = graphics::glCalls();
  // The points are in world space.
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadMatrixf(getViewMatrix().getData());
  applyFadeColor();
  disableGLCap(GL_TEXTURE_2D);
  enableGLCap(GL_BLEND);
  const auto vertex = [&gl](const math::Point& p) { gl.glVertex3f(p.x, p.y, p.z); };
  if (getVisualProperties().isOutline()) {
    gl.glLineWidth(1.0f);
    gl.glBegin(GL_LINE_LOOP);
    // Drawn backwards, so a positive spread runs counterclockwise seen from +Z.
    for (auto point = points.rbegin(); point != points.rend(); ++point) vertex(*point);
  } else {
    // A fan about the last point.
    const size_t n = points.size();
    gl.glBegin(GL_TRIANGLES);
    // Five points give the triangles (4, 3, 2), (4, 2, 1) and (4, 1, 0), turning the same way as
    // the outline. Stopping at 2 keeps k - 2 from wrapping below zero.
    for (size_t k = n - 1; k >= 2; --k) {
      vertex(points[n - 1]);
      vertex(points[k - 1]);
      vertex(points[k - 2]);
    }
  }
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
  disableGLCap(GL_BLEND);
  gl.glPopMatrix();
}

math::Box Cone2DPrimitive::getBox(const math::Position& object) const {
  math::Box box;
  box.center = worldPositionFor(object).point();
  // Reaching the full range both ways covers the cone at any heading.
  box.halfExtent[0] = box.halfExtent[1] = mCone.getRange();
  box.radius = box.computeRadius();
  return box;
}
