#ifndef QV_TESTS_GRAPHICS_PORTALWALK_H
#define QV_TESTS_GRAPHICS_PORTALWALK_H

#include "graphics/Camera.h"
#include "graphics/ClipVolume.h"
#include "graphics/Portal.h"
#include "graphics/Room.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace portalwalk {
inline void place(graphics::Group& node);
}

// A small arena for the tests: rooms joined by portals and the visibility
// walk from the camera's room through every open portal it can see, each
// room reached culled against the volume it is seen through. The world's
// arena does this in the game.
struct PortalWalk {
  // Builds the camera volume, marks the rooms reached and answers how many.
  int run(const Camera& camera) {
    for (Room& room : rooms) room.setVisible(false);
    const ClipVolume volume(camera);
    path.clear();
    reached = 0;
    for (size_t i = 0; i < rooms.size(); ++i) {
      if (rooms[i].isInShadow(camera.point())) {
        visit(volume, static_cast<int>(i), -1, camera.point());
        break;
      }
    }
    return reached;
  }

  void visit(const ClipVolume& volume, int index, int cameFrom, const math::Point& eye) {
    Room& room = rooms[static_cast<size_t>(index)];
    if (!room.isVisible()) ++reached;
    room.setVisible(true);
    volume.cullGroup(room.asGroup(), false);
    path.push_back(index);
    for (int k = 0; k < room.getNumPortals(); ++k) {
      const int handle = room.getPortalHandle(k);
      if (handle == cameFrom) continue;
      const Portal& portal = portals[static_cast<size_t>(handle)];
      if (!portal.isOpen() || portal.getShape().getNumQuads() != 1) continue;
      const std::vector<math::Point>& v = portal.getShape().getVertices();
      const graphics::QuadStruct& quad = portal.getShape().getQuads().front();
      if (!volume.intersectsQuad(v[quad.getIndex(0)], v[quad.getIndex(1)], v[quad.getIndex(2)], v[quad.getIndex(3)]))
        continue;
      const int other = portal.getOtherRoom(index);
      if (other < 0 || std::find(path.begin(), path.end(), other) != path.end()) continue;
      visit(ClipVolume(volume, portal, eye), other, handle, eye);
    }
    path.pop_back();
  }

  // A room made from the structure, placed.
  void addRoom(const graphics::Structure& structure) {
    rooms.emplace_back(structure);
    portalwalk::place(rooms.back());
  }

  // Joins two rooms by an open portal of that shape.
  void join(int room0, int room1, const graphics::Model& shape) {
    const int handle = static_cast<int>(portals.size());
    portals.emplace_back(shape, room0, room1);
    portals.back().setOpen(true);
    rooms[static_cast<size_t>(room0)].addPortalHandle(handle);
    rooms[static_cast<size_t>(room1)].addPortalHandle(handle);
  }

  std::vector<Room> rooms;
  std::vector<Portal> portals;
  std::vector<int> path;
  int reached = 0;
};

namespace portalwalk {

// A mesh of the vertices and quads (four vertex indices each) as the model
// reader leaves it: arrays allocated, normals and index lists made, bounds
// computed.
inline graphics::Model mesh(const std::string& name, const std::vector<math::Point>& vertices,
                            const std::vector<std::array<int, 4>>& quads) {
  graphics::Model model(name);
  model.allocateVertices(static_cast<unsigned>(vertices.size()));
  std::copy(vertices.begin(), vertices.end(), model.getVertices().begin());
  model.allocateQuads(static_cast<unsigned>(quads.size()));
  for (size_t i = 0; i < quads.size(); ++i) {
    model.getQuads()[i] = graphics::QuadStruct(quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
  }
  model.computeVertexNormals();
  math::Point min, max;
  model.computeBounds(false, min, max);
  return model;
}

// A quad model of the four corners, its normal by the right-hand rule of
// their order.
inline graphics::Model quad(const std::string& name, const math::Point& a, const math::Point& b, const math::Point& c,
                            const math::Point& d) {
  return mesh(name, {a, b, c, d}, {{0, 1, 2, 3}});
}

// The doorway in the wall x = x0: y 40..60, z 0..20, facing +X.
inline graphics::Model doorway(float x0) {
  return quad("P_door", math::Point(x0, 40, 0), math::Point(x0, 60, 0), math::Point(x0, 60, 20),
              math::Point(x0, 40, 20));
}

// A room over x0..x0 + 100, y 0..100: its floor outline, and a floor of
// columns x rows quads.
inline graphics::Structure room(const std::string& name, float x0, int columns, int rows) {
  graphics::Structure structure;
  structure.setName(name);
  graphics::Group shadow("shadow");
  shadow.addSubModel(quad("outline", math::Point(x0, 0, 0), math::Point(x0 + 100, 0, 0),
                          math::Point(x0 + 100, 100, 0), math::Point(x0, 100, 0)));
  structure.addSubGroup(shadow);
  const float width = 100.0f / static_cast<float>(columns);
  const float depth = 100.0f / static_cast<float>(rows);
  std::vector<math::Point> vertices;
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) vertices.emplace_back(x0 + i * width, j * depth, 0.0f);
  }
  std::vector<std::array<int, 4>> quads;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const int a = j * (columns + 1) + i;
      quads.push_back({a, a + 1, a + columns + 2, a + columns + 1});
    }
  }
  structure.addSubModel(mesh("floor", vertices, quads));
  structure.addSubGroup(graphics::Group("boundary"));
  return structure;
}

// Bounds, placement at the origin and world boxes, as an arena readies a
// room it has loaded.
inline void place(graphics::Group& node) {
  node.updateBounds();
  node.placeAt(math::Position());
  node.updateBox(false);
}

}  // namespace portalwalk

#endif
