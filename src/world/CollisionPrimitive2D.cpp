/*
 * Assigns primitive IDs and derives world positions from the object's.
 */
#include "world/CollisionPrimitive2D.h"

#include "util/HandlerRegistry.h"
#include "util/Matrix4.h"

CollisionPrimitive2D::CollisionPrimitive2D() : mID(nextUniqueId()) {}

void CollisionPrimitive2D::setLocalPosition(const math::Position& local) {
  mLocalPosition = local;
  mHasLocalPosition = true;
}

math::Position& CollisionPrimitive2D::computeWorldPosition(const math::Position& object) {
  if (!mHasLocalPosition) {
    mWorldPosition = object;
  } else {
    // The matrix changes its argument in place, so it works on a copy and the local position stays
    // reusable.
    mWorldPosition = mLocalPosition;
    math::Matrix4(object).transformPosition(mWorldPosition);
  }
  return mWorldPosition;
}
