#include "graphics/VisiblePrimitive.h"

#include "util/HandlerRegistry.h"
#include "util/Matrix4.h"

VisiblePrimitive::VisiblePrimitive() : mID(nextUniqueId()) {}

void VisiblePrimitive::placeAt(const math::Position& object) { mWorldPosition = worldPositionFor(object); }

math::Position VisiblePrimitive::worldPositionFor(const math::Position& object) const {
  if (!mHasLocalPosition) return object;
  math::Position world = mLocalPosition;
  math::Matrix4(object).transformPosition(world);
  return world;
}
