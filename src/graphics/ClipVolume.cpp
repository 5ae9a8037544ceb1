/*
 * Describes a convex volume by planes whose normals point inward, built from a camera's view or
 * from a portal's quad as seen from the eye, and tests shapes against it. A test rejects a shape
 * as soon as one plane has it wholly outside. It may therefore keep a shape that lies beyond a
 * corner, and a volume without planes keeps everything. Group culling writes the sphere test's
 * result into each model's visible flag.
 */
#include "graphics/ClipVolume.h"

#include "graphics/Camera.h"
#include "graphics/BoxFitting.h"
#include "graphics/Group.h"
#include "graphics/Portal.h"
#include "util/ErrorLog.h"
#include "util/Vector.h"

#include <cmath>
#include <sstream>

namespace {

// The plane with this inward normal through the point.
Plane through(const math::Vector& normal, const math::Point& point) { return Plane(normal, -math::dot(normal, point)); }

math::Vector unit(math::Vector v) {
  v.normalizeSafe();
  return v;
}

}  // namespace

ClipVolume::ClipVolume(const Camera& camera) {
  const math::Point& eye = camera.point();
  const math::Vector forward = unit(camera.forward());
  const math::Vector left = unit(math::cross(camera.up(), forward));
  const math::Vector up = math::cross(forward, left);
  const float vertical = camera.getFovY() * 0.5f * 0.017453294f;
  // The aspect ratio scales the tangent, not the angle: 45 degrees at 1.33 gives half angles of
  // 22.5 and about 28.9 degrees.
  const float horizontal = std::atan(std::tan(vertical) * camera.getAspectRatio());
  mPlanes.push_back(through(forward, eye + forward * camera.getNearClip()));
  mPlanes.push_back(through(forward.negate(), eye + forward * camera.getFarClip()));
  const float sh = std::sin(horizontal), ch = std::cos(horizontal);
  const float sv = std::sin(vertical), cv = std::cos(vertical);
  // Mixing two perpendicular unit vectors by sine and cosine gives normals of length 1, so plane
  // distances can be compared with a sphere's radius. A point straight ahead comes out positive
  // for all four sides.
  mPlanes.push_back(through(forward * sh - left * ch, eye));
  mPlanes.push_back(through(forward * sh + left * ch, eye));
  mPlanes.push_back(through(forward * sv - up * cv, eye));
  mPlanes.push_back(through(forward * sv + up * cv, eye));
}

ClipVolume::ClipVolume(const Portal& portal, const Camera& camera) {
  const graphics::Model& model = portal.getModel();
  // This return and the one for a bad index come before a plane is added, so such a volume culls
  // nothing.
  if (model.getNumQuads() != 1) {
    ErrorLog::printError("ClipVolume::ClipVolume: Invalid portal '%s' did not contain one and only one quad.\n",
                         model.getName().c_str());
    return;
  }
  const std::vector<math::Point>& vertices = model.getVertices();
  math::Point corners[4];
  for (int i = 0; i < 4; ++i) {
    const int index = model.getQuads().front().getIndex(i);
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
      ErrorLog::printError("ClipVolume::ClipVolume: Invalid portal '%s' did not contain one and only one quad.\n",
                           model.getName().c_str());
      return;
    }
    corners[i] = vertices[static_cast<size_t>(index)];
  }
  math::Point centre;
  for (const math::Point& c : corners) centre = centre + c * 0.25f;
  const math::Point& eye = camera.point();
  for (int i = 0; i < 4; ++i) {
    math::Vector normal = math::cross(math::Vector(eye, corners[i]), math::Vector(eye, corners[(i + 1) % 4]));
    if (normal.lengthSquared() <= 0.0f) continue;  // the eye on the edge's line: no side there
    normal.normalizeSafe();
    Plane side = through(normal, eye);
    // The corner order and the eye's side decide which way the cross product points; the quad's
    // centre has to be inside, so it settles the sign.
    if (side.distance(centre) < 0.0f) side = through(normal.negate(), eye);
    mPlanes.push_back(side);
  }
  math::Vector normal = math::cross(math::Vector(corners[0], corners[1]), math::Vector(corners[0], corners[2]));
  if (normal.lengthSquared() > 0.0f) {
    normal.normalizeSafe();
    Plane face = through(normal, corners[0]);
    // The eye must end up outside the quad's own plane, so that what lies between eye and portal
    // is cut away.
    if (face.distance(eye) > 0.0f) face = through(normal.negate(), corners[0]);
    mPlanes.push_back(face);
  }
}

bool ClipVolume::containsSphere(const math::Point& center, float radius) const {
  for (const Plane& plane : mPlanes) {
    // With radius 2, a centre at distance -1.5 still reaches inside and one at -2.5 does not.
    if (plane.distance(center) < -radius) return false;
  }
  return true;
}

bool ClipVolume::meetsQuad(const math::Point corners[4]) const {
  for (const Plane& plane : mPlanes) {
    bool allOutside = true;
    for (int i = 0; i < 4 && allOutside; ++i) allOutside = plane.distance(corners[i]) < 0.0f;
    if (allOutside) return false;
  }
  return true;
}

void ClipVolume::cullGroup(graphics::Group& group, bool forceVisible) const {
  for (graphics::Model& model : group.getSubModels()) {
    const std::vector<math::Point>& vertices = model.getVertices();
    math::Point min = vertices.empty() ? math::Point() : vertices.front(), max = min;
    for (const math::Point& p : vertices) graphics::extendBounds(p, p, min, max);
    bool visible = true;
    if (!forceVisible && !vertices.empty()) {
      const math::Point centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
      // The sphere around the bounding box has half the diagonal as its radius: a box of 2 by 4 by
      // 4 has diagonal 6, so radius 3. Vertices are used as stored and must share the volume's
      // coordinates.
      visible = containsSphere(centre, math::Vector(min, max).length() * 0.5f);
    }
    model.setVisible(visible);
  }
  for (graphics::Group& sub : group.getSubGroups()) cullGroup(sub, forceVisible);
}

void ClipVolume::print() const {
  ErrorLog::printError("ClipVolume: %d planes\n", static_cast<int>(mPlanes.size()));
  for (const Plane& plane : mPlanes) {
    std::ostringstream line;
    line << "  " << plane << "\n";
    ErrorLog::printError("%s", line.str().c_str());
  }
}
