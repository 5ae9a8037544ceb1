#ifndef QV_TESTS_SUPPORT_ROOMMODELS_H
#define QV_TESTS_SUPPORT_ROOMMODELS_H

#include "graphics/Group.h"
#include "graphics/Model.h"
#include "graphics/Structure.h"
#include "util/Box.h"
#include "util/Point.h"
#include "util/Vector.h"

#include <algorithm>
#include <string>

namespace qvtest {

// A flat quad model over the rectangle, at height z.
inline graphics::Model floorQuad(const std::string& name, float x0, float y0, float x1, float y1, float z = 0.0f) {
  graphics::Model model(name);
  model.getVertices() = {math::Point(x0, y0, z), math::Point(x1, y0, z), math::Point(x1, y1, z),
                         math::Point(x0, y1, z)};
  model.getQuads().emplace_back(0, 1, 2, 3);
  return model;
}

// A standing quad in the plane x = const, over y0..y1 and z0..z1.
inline graphics::Model wallQuad(const std::string& name, float x, float y0, float y1, float z0, float z1) {
  graphics::Model model(name);
  model.getVertices() = {math::Point(x, y0, z0), math::Point(x, y1, z0), math::Point(x, y1, z1),
                         math::Point(x, y0, z1)};
  model.getQuads().emplace_back(0, 1, 2, 3);
  // The normal follows the corner order by the right-hand rule.
  math::Vector normal = math::cross(math::Vector(model.getVertices()[0], model.getVertices()[1]),
                                    math::Vector(model.getVertices()[0], model.getVertices()[2]));
  normal.normalizeSafe();
  const float n[3] = {normal.x, normal.y, normal.z};
  std::copy(n, n + 3, model.getQuads().back().mNormal);
  return model;
}

// A room model named by its code over the rectangle: a floor model of its
// own and the "shadow" and "boundary" groups over the same rectangle.
inline graphics::Structure roomModel(const std::string& code, float x0, float y0, float x1, float y1) {
  graphics::Structure room;
  graphics::Group& top = room.getTopGroup();
  top.setName(code);
  top.getSubModels().push_back(floorQuad("floor", x0, y0, x1, y1));
  graphics::Group shadow("shadow");
  shadow.getSubModels().push_back(floorQuad("shadowPoly", x0, y0, x1, y1));
  top.getSubGroups().push_back(shadow);
  graphics::Group boundary("boundary");
  boundary.getSubModels().push_back(floorQuad("edge", x0, y0, x1, y1));
  top.getSubGroups().push_back(boundary);
  return room;
}

// The doors model with one door, a slab standing in the plane x = const
// over y0..y1 and z0..z1, named as its portal.
inline graphics::Structure oneDoorModel(const std::string& portal, float x, float y0, float y1, float z0, float z1) {
  graphics::Structure doors;
  doors.getTopGroup().setName("doors");
  graphics::Group door(portal);
  door.getSubModels().push_back(wallQuad("slab", x, y0, y1, z0, z1));
  doors.getTopGroup().getSubGroups().push_back(door);
  return doors;
}

// A model whose bounding box has these half extents around the origin.
inline graphics::Structure boxModel(const std::string& name, float hx, float hy, float hz) {
  graphics::Structure model;
  model.getTopGroup().setName(name);
  math::Box& box = model.getLocalBox();
  box.center = math::Point(0.0f, 0.0f, 0.0f);
  box.halfExtent[0] = hx;
  box.halfExtent[1] = hy;
  box.halfExtent[2] = hz;
  box.radius = box.computeRadius();
  return model;
}

}  // namespace qvtest

#endif
