/*
 * Copies, draws and hit-tests a triangle that stores vertex indices but no vertices, so callers
 * supply the points.
 */
#include "graphics/TriStruct.h"

#include "graphics/GLCalls.h"

#include <algorithm>

namespace graphics {

TriStruct::TriStruct(const TriStruct& other) : BasePoly(other) {
  std::copy(other.mIndices, other.mIndices + kCorners, mIndices);
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
}

TriStruct& TriStruct::operator=(const TriStruct& other) {
  BasePoly::operator=(other);
  std::copy(other.mIndices, other.mIndices + kCorners, mIndices);
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
  return *this;
}

int TriStruct::getIndex(int i) const {
  if (i < 0 || i >= kCorners) return badIndex(i, "i < 3");
  return mIndices[i];
}

// The indices refer to the vertex array enabled in GL at this moment, so that must be set up
// before the call.
void TriStruct::draw() const { glCalls().glDrawElements(GL_TRIANGLES, kCorners, GL_UNSIGNED_INT, mIndices); }

bool TriStruct::containsPoint2D(float x, float y, const math::Point* vertices) const {
  return outlineContains(mIndices, kCorners, x, y, vertices);
}

}  // namespace graphics
