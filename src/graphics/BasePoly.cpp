#include "graphics/BasePoly.h"

#include "graphics/R3Polygon.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <string>

namespace graphics {

namespace {
const char* const kSource = "R3Polygon";
}  // namespace

bool BasePoly::sharesPosition(int vertex, const math::Point* vertices) const {
  const math::Point& p = vertices[vertex];
  const int count = getNumIndices();
  for (int i = 0; i < count; ++i) {
    const math::Point& corner = vertices[getIndex(i)];
    if (corner.x == p.x && corner.y == p.y && corner.z == p.z) return true;
  }
  return false;
}

int BasePoly::badIndex(int i, const char* upperCondition) {
  ErrorLog::suspend(kSource, __LINE__, i < 0 ? std::string("i >= 0") : std::string(upperCondition));
  return -1;
}

bool BasePoly::outlineContains(const int* indices, int count, float x, float y, const math::Point* vertices) {
  if (count <= 0) return false;
  const math::Point p(x, y, 0.0f);
  const int side = R3Polygon::sideOf(p, vertices[indices[count - 1]], vertices[indices[0]]);
  for (int k = 1; k < count; ++k) {
    if (R3Polygon::sideOf(p, vertices[indices[k - 1]], vertices[indices[k]]) != side) return false;
  }
  if (side != 0) return true;
  // Every edge's line passes through the point: the face has no area seen
  // from above (a wall is a line there). It holds the point only where the
  // point lies on it, not anywhere along the line's extension.
  float minX = vertices[indices[0]].x;
  float maxX = minX;
  float minY = vertices[indices[0]].y;
  float maxY = minY;
  for (int k = 1; k < count; ++k) {
    const math::Point& corner = vertices[indices[k]];
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return x >= minX && x <= maxX && y >= minY && y <= maxY;
}

}  // namespace graphics
