/*
 * Implements a face whose corner count is simply the length of its index vector, and hands that
 * vector to GL for drawing and to outlineContains for the point test. The indices refer to a
 * vertex array that the face does not hold.
 */
#include "graphics/PolyStruct.h"

#include "graphics/GLCalls.h"

#include <algorithm>

namespace graphics {

PolyStruct::PolyStruct(const PolyStruct& other) : BasePoly(other), mIndices(other.mIndices) {
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
}

PolyStruct& PolyStruct::operator=(const PolyStruct& other) {
  if (this == &other) return *this;
  BasePoly::operator=(other);
  mIndices = other.mIndices;
  std::copy(other.mNormal, other.mNormal + 3, mNormal);
  return *this;
}

int PolyStruct::getIndex(int i) const {
  if (i < 0 || i >= getNumIndices()) return badIndex(i, "i < static_cast<int>(mNumIndices)");
  return mIndices[static_cast<size_t>(i)];
}

void PolyStruct::draw() const {
  // With no element buffer bound, GL reads the indices straight from the vector's memory.
  glCalls().glDrawElements(GL_TRIANGLE_FAN, getNumIndices(), GL_UNSIGNED_INT, mIndices.data());
}

bool PolyStruct::containsPoint2D(float x, float y, const math::Point* vertices) const {
  return outlineContains(mIndices.data(), getNumIndices(), x, y, vertices);
}

}  // namespace graphics
