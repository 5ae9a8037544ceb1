#include "graphics/ClipVolume.h"

#include "graphics/Camera.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Group.h"
#include "graphics/Model.h"
#include "graphics/Portal.h"
#include "util/Angles.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kCameraColors[ClipVolume::kSides][3] = {{1, 0, 0}, {1, 0.3f, 0}, {1, 0.7f, 0}, {1, 1, 0}};
constexpr float kPortalColors[ClipVolume::kSides][3] = {{0, 0, 1}, {0, 0.3f, 1}, {0, 0.7f, 1}, {0, 1, 1}};
// An edge shorter than this in x and y together counts as vertical.
constexpr float kFlatEdge = 0.0001f;
constexpr float kDrawnLength = 50.0f;
constexpr float kNormalLength = 10.0f;
constexpr float kNormalWidth = 3.0f;

Plane throughEye(const math::Vector& normal, const math::Vector& eye) { return Plane(normal, -math::dot(normal, eye)); }

bool allOutside(const Plane& plane, const math::Point* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (plane.isInFront(points[i])) return false;
  }
  return true;
}

// The outside codes of the vertices of the model being culled; the buffer
// is kept and only grows.
std::vector<uint8_t>& codeBuffer() {
  static std::vector<uint8_t> sCodes;
  return sCodes;
}

// The AND of the codes of a face's corners; all bits clear for a face with
// a corner outside the vertex array.
template <class Face>
uint8_t commonCode(const Face& face, const std::vector<uint8_t>& codes) {
  uint8_t common = 0xff;
  for (int i = 0; i < face.getNumIndices(); ++i) {
    const int index = face.getIndex(i);
    if (index < 0 || static_cast<size_t>(index) >= codes.size()) return 0;
    common &= codes[static_cast<size_t>(index)];
  }
  return common;
}

}  // namespace

ClipVolume::ClipVolume() { setSideColors(nullptr); }

void ClipVolume::setSideColors(const float colors[kSides][3]) {
  for (int side = 0; side < kSides; ++side) {
    for (int c = 0; c < 3; ++c) mSideColors[side][c] = colors != nullptr ? colors[side][c] : 1.0f;
  }
}

ClipVolume::ClipVolume(const Camera& camera) {
  const math::Vector eye(camera.point());
  const math::Vector& f = camera.forward();
  const math::Vector& u = camera.up();
  const float vh = math::degToRad(camera.getFovY() * 0.5f);
  const float w = static_cast<float>(2.0 * std::atan2(std::tan(static_cast<double>(vh)) * camera.getAspectRatio(), 1.0));
  const float hh = math::degToRad(math::radToDeg(w) * 0.5f);
  const math::Vector l = math::cross(u, f);

  math::Vector top = u.negate();
  l.rotate(top, -vh);
  math::Vector bottom = u;
  l.rotate(bottom, vh);
  math::Vector right = l;
  u.rotate(right, -hh);
  math::Vector left = l.negate();
  u.rotate(left, hh);

  mTopPlane = throughEye(top, eye);
  mBottomPlane = throughEye(bottom, eye);
  mRightPlane = throughEye(right, eye);
  mLeftPlane = throughEye(left, eye);
  mFrontPlane = throughEye(f, eye);
  mUseFrontPlane = true;
  mEye = eye;
  setSideColors(kCameraColors);
  selfCheck("camera", camera.point() + f);
}

ClipVolume::ClipVolume(const ClipVolume&, const Portal& portal, const math::Point& eyePoint) {
  setSideColors(kPortalColors);
  mEye = math::Vector(eyePoint);
  const graphics::Model& shape = portal.getShape();
  const std::vector<math::Point>& vertices = shape.getVertices();
  bool valid = shape.getNumQuads() == 1;
  math::Point c[4];
  for (int i = 0; valid && i < 4; ++i) {
    const int index = shape.getQuads().front().getIndex(i);
    valid = index >= 0 && static_cast<size_t>(index) < vertices.size();
    if (valid) c[i] = vertices[static_cast<size_t>(index)];
  }
  if (!valid) {
    ErrorLog::printError("ClipVolume::ClipVolume: Invalid portal '%s' did not contain one and only one quad.\n",
                         shape.getName().c_str());
    return;
  }
  const float* stored = shape.getQuads().front().mNormal;
  const math::Vector normal(stored[0], stored[1], stored[2]);
  math::Vector t[4];
  for (int i = 0; i < 4; ++i) t[i] = math::Vector(eyePoint, c[i]);
  const bool away = math::dot(normal, t[0]) > 0.0f;
  const bool horizontal = std::fabs(c[0].x - c[1].x) + std::fabs(c[0].y - c[1].y) >= kFlatEdge;

  // The edges (first corner of each) of top, bottom, left and right.
  int top, bottom, left, right;
  if (away) {
    if (horizontal) {
      if (c[2].z < c[1].z) { top = 0; bottom = 2; left = 3; right = 1; }
      else { top = 2; bottom = 0; left = 1; right = 3; }
    } else {
      if (c[0].z < c[1].z) { top = 1; bottom = 3; left = 0; right = 2; }
      else { top = 3; bottom = 1; left = 2; right = 0; }
    }
  } else {
    if (horizontal) {
      if (c[2].z < c[1].z) { top = 0; bottom = 2; left = 1; right = 3; }
      else { top = 2; bottom = 0; left = 3; right = 1; }
    } else {
      if (c[1].z < c[0].z) { top = 3; bottom = 1; left = 0; right = 2; }
      else { top = 1; bottom = 3; left = 2; right = 0; }
    }
  }
  auto side = [&](int a) {
    const int b = (a + 1) % 4;
    const math::Vector n = away ? math::cross(t[a], t[b]) : math::cross(t[b], t[a]);
    return throughEye(n, mEye);
  };
  mTopPlane = side(top);
  mBottomPlane = side(bottom);
  mLeftPlane = side(left);
  mRightPlane = side(right);

  const math::Point middle((c[0].x + c[1].x + c[2].x + c[3].x) * 0.25f, (c[0].y + c[1].y + c[2].y + c[3].y) * 0.25f,
                           (c[0].z + c[1].z + c[2].z + c[3].z) * 0.25f);
  selfCheck("portal", middle);
}

void ClipVolume::selfCheck(const char* kind, const math::Point& middle) const {
  const bool inside = contains(middle);
  ErrorLog::printInfo("ClipVolume generated from %s: this should be 1: %d.\n", kind, inside ? 1 : 0);
  if (inside) return;
  ErrorLog::printInfo("leftPlane: %d\n", mLeftPlane.isInFront(middle) ? 1 : 0);
  ErrorLog::printInfo("rightPlane: %d\n", mRightPlane.isInFront(middle) ? 1 : 0);
  ErrorLog::printInfo("topPlane: %d\n", mTopPlane.isInFront(middle) ? 1 : 0);
  ErrorLog::printInfo("bottomPlane: %d\n", mBottomPlane.isInFront(middle) ? 1 : 0);
}

bool ClipVolume::contains(const math::Point& point) const {
  if (mUseFrontPlane && !mFrontPlane.isInFront(point)) return false;
  return mLeftPlane.isInFront(point) && mRightPlane.isInFront(point) && mTopPlane.isInFront(point) &&
         mBottomPlane.isInFront(point);
}

bool ClipVolume::intersectsSphere(const math::Point& center, float radius) const {
  for (const Plane* plane : {&mLeftPlane, &mRightPlane, &mTopPlane, &mBottomPlane}) {
    if (plane->distance(center) + radius <= 0.0f) return false;
  }
  return true;
}

bool ClipVolume::intersectsQuad(const math::Point& p0, const math::Point& p1, const math::Point& p2,
                                const math::Point& p3) const {
  const math::Point corners[4] = {p0, p1, p2, p3};
  if (mUseFrontPlane && allOutside(mFrontPlane, corners, 4)) return false;
  for (const Plane* plane : {&mLeftPlane, &mRightPlane, &mBottomPlane, &mTopPlane}) {
    if (allOutside(*plane, corners, 4)) return false;
  }
  return true;
}

bool ClipVolume::intersectsBox(const math::Box& box) const {
  math::Point corners[math::Box::kCornerCount];
  for (int i = 0; i < math::Box::kCornerCount; ++i) box.getCorner(i, corners[i]);
  if (mUseFrontPlane && allOutside(mFrontPlane, corners, math::Box::kCornerCount)) return false;
  for (const Plane* plane : {&mLeftPlane, &mRightPlane, &mTopPlane, &mBottomPlane}) {
    if (allOutside(*plane, corners, math::Box::kCornerCount)) return false;
  }
  return true;
}

uint8_t ClipVolume::outsideCode(const math::Point& p) const {
  uint8_t code = 0;
  if (!mLeftPlane.isInFront(p)) code |= kOutsideLeft;
  if (!mRightPlane.isInFront(p)) code |= kOutsideRight;
  if (!mBottomPlane.isInFront(p)) code |= kOutsideBottom;
  if (!mTopPlane.isInFront(p)) code |= kOutsideTop;
  return code;
}

void ClipVolume::cullGroup(graphics::Group& group, bool force) const {
  const bool keep = force || group.hasKeyframes();
  if (!keep && !intersectsBox(group.getBox())) {
    group.setVisible(false);
    return;
  }
  group.setVisible(true);
  for (graphics::Group& sub : group.getSubGroups()) cullGroup(sub, keep);
  for (graphics::Model& model : group.getSubModels()) cullModel(model, keep);
}

void ClipVolume::cullModel(graphics::Model& model, bool force) const {
  const bool keep = force || model.hasKeyframes();
  if (!keep && !intersectsBox(model.getBox())) {
    model.setVisible(false);
    return;
  }
  model.setVisible(true);
  int* triangleIndices = model.getTriangleIndices();
  int* quadIndices = model.getQuadIndices();
  const int triangleRoom = model.getTriangleIndexCapacity();
  const int quadRoom = model.getQuadIndexCapacity();
  int triangles = 0;
  int quads = 0;
  // Faces added without room in the lists are not listed.
  auto list = [](const auto& face, int* indices, int room, int& count) {
    if (count + face.getNumIndices() > room) return;
    for (int i = 0; i < face.getNumIndices(); ++i) indices[count++] = face.getIndex(i);
  };
  if (keep) {
    for (graphics::TriStruct& face : model.getTriangles()) {
      face.mCulled = false;
      list(face, triangleIndices, triangleRoom, triangles);
    }
    for (graphics::QuadStruct& face : model.getQuads()) {
      face.mCulled = false;
      list(face, quadIndices, quadRoom, quads);
    }
    for (graphics::PolyStruct& face : model.getPolys()) face.mCulled = false;
  } else {
    const std::vector<math::Point>& vertices = model.getVertices();
    std::vector<uint8_t>& codes = codeBuffer();
    codes.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) codes[i] = outsideCode(vertices[i]);
    for (graphics::TriStruct& face : model.getTriangles()) {
      face.mCulled = commonCode(face, codes) != 0;
      if (!face.mCulled) list(face, triangleIndices, triangleRoom, triangles);
    }
    for (graphics::QuadStruct& face : model.getQuads()) {
      face.mCulled = commonCode(face, codes) != 0;
      if (!face.mCulled) list(face, quadIndices, quadRoom, quads);
    }
    for (graphics::PolyStruct& face : model.getPolys()) {
      if (face.getNumIndices() > 0) face.mCulled = commonCode(face, codes) != 0;
    }
  }
  model.setNumTriangleIndices(triangles);
  model.setNumQuadIndices(quads);
}

void ClipVolume::getCornerRays(math::Vector& r0, math::Vector& r1, math::Vector& r2, math::Vector& r3) const {
  r0 = math::cross(mLeftPlane.normal, mTopPlane.normal);
  r1 = math::cross(mTopPlane.normal, mRightPlane.normal);
  r2 = math::cross(mRightPlane.normal, mBottomPlane.normal);
  r3 = math::cross(mBottomPlane.normal, mLeftPlane.normal);
}

void ClipVolume::draw(bool filled) const {
  math::Vector rays[kSides];
  getCornerRays(rays[0], rays[1], rays[2], rays[3]);
  math::Vector p[kSides];
  for (int i = 0; i < kSides; ++i) {
    rays[i].normalize();
    p[i] = mEye + rays[i] * kDrawnLength;
  }
  disableGLCap(GL_BLEND);
  disableGLCap(GL_TEXTURE_2D);
  graphics::GLCalls& gl = graphics::glCalls();
  auto vertex = [&gl](const math::Vector& v) { gl.glVertex3f(v.x, v.y, v.z); };
  if (filled) {
    gl.glBegin(GL_TRIANGLES);
    for (int i = 0; i < kSides; ++i) {
      gl.glColor3fv(mSideColors[i]);
      vertex(mEye);
      vertex(p[i]);
      vertex(p[(i + 1) % kSides]);
    }
    gl.glEnd();
  } else {
    gl.glBegin(GL_LINES);
    for (int i = 0; i < kSides; ++i) {
      gl.glColor3fv(mSideColors[i]);
      vertex(mEye);
      vertex(p[i]);
    }
    gl.glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kSides; ++i) {
      vertex(p[i]);
      vertex(p[(i + 1) % kSides]);
    }
    gl.glEnd();
  }
  const Plane* sides[kSides] = {&mTopPlane, &mRightPlane, &mBottomPlane, &mLeftPlane};
  gl.glPushAttrib(GL_LINE_BIT);
  gl.glLineWidth(kNormalWidth);
  gl.glBegin(GL_LINES);
  for (int i = 0; i < kSides; ++i) {
    const math::Vector middle = (p[i] + p[(i + 1) % kSides]) * 0.5f;
    gl.glColor3fv(mSideColors[i]);
    vertex(middle);
    vertex(middle + sides[i]->normal * kNormalLength);
  }
  gl.glEnd();
  gl.glPopAttrib();
  enableGLCap(GL_TEXTURE_2D);
}

void ClipVolume::print(int indent) const {
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("ClipVolume: Left, Right, Top, and Bottom planes follow.\n");
  const struct {
    const char* format;
    const Plane& plane;
  } lines[] = {{"Left Plane: %.3fx + %.3fy + %.3fz + %.3f = 0\n", mLeftPlane},
               {"Right Plane: %.3fx + %.3fy + %.3fz + %.3f = 0\n", mRightPlane},
               {"Top Plane: %.3fx + %.3fy + %.3fz + %.3f = 0\n", mTopPlane},
               {"Bottom Plane: %.3fx + %.3fy + %.3fz + %.3f = 0\n", mBottomPlane}};
  for (const auto& line : lines) {
    for (int i = 0; i <= indent; ++i) ErrorLog::printInfo("\t");
    ErrorLog::printInfo(line.format, line.plane.normal.x, line.plane.normal.y, line.plane.normal.z, line.plane.d);
  }
}
