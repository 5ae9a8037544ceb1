#ifndef QV_TESTS_GRAPHICS_TESTMODELS_H
#define QV_TESTS_GRAPHICS_TESTMODELS_H

// Meshes built in code, as the model reader would leave them: vertices with
// texture coordinates, faces, a registered material, then the geometry
// preparation (face and vertex normals, index lists) and the axis-aligned
// bounds. Shared by the engine's tests and its benchmark.

#include "graphics/MaterialRegistry.h"
#include "graphics/Model.h"
#include "util/Color.h"
#include "util/Point.h"

#include <cmath>
#include <string>
#include <vector>

namespace testmodels {

// A registered material; textured when the texture name is not null.
inline int material(const char* texture, const Color& color = Color(255, 255, 255, 255), char smoothing = 's') {
  Material m = texture != nullptr ? Material(texture) : Material();
  m.color = color;
  m.smoothing = smoothing;
  return MaterialRegistry::addMaterial(m);
}

// Sets the mesh's vertices (u, v from the first two coordinates' fractions
// unless given) and prepares it.
inline void finish(graphics::Model& model, int materialIndex) {
  model.computeVertexNormals();
  math::Point min(1e6f, 1e6f, 1e6f), max(-1e6f, -1e6f, -1e6f);
  model.computeBounds(false, min, max);
  model.setMaterial(materialIndex);
}

inline void setVertex(graphics::Model& model, int i, const math::Point& p, float u, float v) {
  model.getVertices()[static_cast<size_t>(i)] = p;
  model.getTexCoords()[2 * i] = u;
  model.getTexCoords()[2 * i + 1] = v;
}

// One quad face through the four corners in order (counter-clockwise seen
// from the side its normal points to).
inline graphics::Model quad(const std::string& name, const math::Point (&c)[4], int materialIndex) {
  graphics::Model model(name);
  model.allocateVertices(4);
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) setVertex(model, i, c[i], uv[i][0], uv[i][1]);
  model.allocateQuads(1);
  model.getQuads()[0] = graphics::QuadStruct(0, 1, 2, 3);
  finish(model, materialIndex);
  return model;
}

// A flat quad on z from (x0, y0) to (x1, y1), facing +Z.
inline graphics::Model floorQuad(const std::string& name, float x0, float y0, float x1, float y1, float z,
                                 int materialIndex) {
  const math::Point c[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  return quad(name, c, materialIndex);
}

// One polygon face with n corners on a circle of the radius at height z.
inline graphics::Model polygon(const std::string& name, int n, float radius, float z, int materialIndex) {
  graphics::Model model(name);
  model.allocateVertices(static_cast<unsigned>(n));
  std::vector<int> corners;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    setVertex(model, i, math::Point(radius * std::cos(a), radius * std::sin(a), z), 0.5f + 0.5f * std::cos(a),
              0.5f + 0.5f * std::sin(a));
    corners.push_back(i);
  }
  model.allocatePolys(1);
  model.getPolys()[0] = graphics::PolyStruct(corners);
  finish(model, materialIndex);
  return model;
}

// An axis-aligned box of 12 triangles, four vertices of its own per side
// (so each side has its own texture coordinates), faces turned outward.
inline graphics::Model box(const std::string& name, const math::Point& lo, const math::Point& hi, int materialIndex) {
  graphics::Model model(name);
  model.allocateVertices(24);
  model.allocateTriangles(12);
  const math::Point sides[6][4] = {
      {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}},  // +x
      {{lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}},  // -x
      {{hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}},  // +y
      {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}},  // -y
      {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},  // +z
      {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}},  // -z
  };
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int s = 0; s < 6; ++s) {
    for (int k = 0; k < 4; ++k) setVertex(model, 4 * s + k, sides[s][k], uv[k][0], uv[k][1]);
    model.getTriangles()[static_cast<size_t>(2 * s)] = graphics::TriStruct(4 * s, 4 * s + 1, 4 * s + 2);
    model.getTriangles()[static_cast<size_t>(2 * s + 1)] = graphics::TriStruct(4 * s, 4 * s + 2, 4 * s + 3);
  }
  finish(model, materialIndex);
  return model;
}

// A mesh of nx by ny cells (2 nx ny triangles) over the rectangle of the
// size, gently curved in z.
inline graphics::Model grid(const std::string& name, int nx, int ny, float size, int materialIndex) {
  graphics::Model model(name);
  const int side = nx + 1;
  model.allocateVertices(static_cast<unsigned>(side * (ny + 1)));
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(nx), v = static_cast<float>(j) / static_cast<float>(ny);
      const float z = 0.1f * size * std::sin(3.0f * u) * std::cos(3.0f * v);
      setVertex(model, j * side + i, math::Point(u * size, v * size, z), u, v);
    }
  }
  model.allocateTriangles(static_cast<unsigned>(2 * nx * ny));
  size_t t = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int a = j * side + i, b = a + 1, c = a + side + 1, d = a + side;
      model.getTriangles()[t++] = graphics::TriStruct(a, b, c);
      model.getTriangles()[t++] = graphics::TriStruct(a, c, d);
    }
  }
  finish(model, materialIndex);
  return model;
}

}  // namespace testmodels

#endif
