/*
 * Implements the four-corner face on a fixed index array: copying, checked corner access, drawing
 * and the point test, the last against a vertex array the caller supplies.
 */
#include "graphics/QuadStruct.h"

#include "graphics/GLCalls.h"

#include <algorithm>

namespace graphics {

QuadStruct::QuadStruct(const QuadStruct& other) : BasePoly(other) {
  std::copy(other.mIndices, other.mIndices + kCorners, mIndices);
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
}

QuadStruct& QuadStruct::operator=(const QuadStruct& other) {
  BasePoly::operator=(other);
  std::copy(other.mIndices, other.mIndices + kCorners, mIndices);
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
  return *this;
}

int QuadStruct::getIndex(int i) const {
  if (i < 0 || i >= kCorners) return badIndex(i, "i < 4");
  return mIndices[i];
}

// The fan covers the quad with two triangles, corners 0-1-2 and 0-2-3, so the corners must follow
// the outline in order.
void QuadStruct::draw() const { glCalls().glDrawElements(GL_TRIANGLE_FAN, kCorners, GL_UNSIGNED_INT, mIndices); }

bool QuadStruct::containsPoint2D(float x, float y, const math::Point* vertices) const {
  return outlineContains(mIndices, kCorners, x, y, vertices);
}

}  // namespace graphics
