/*
 * Owns a list of cloned collision primitives and treats them as one shape. Placement reaches every
 * primitive, while the merged box, the hit tests and debug drawing skip disabled ones. Box and
 * line primitives answer from their last placement, so transform has to run after the object moves
 * and before the area is tested.
 */
#include "world/CollisionArea.h"

#include "graphics/DebugDrawing.h"
#include "util/Color.h"

namespace {
const int kDebugColour = 15;
}  // namespace

CollisionArea::CollisionArea(const CollisionArea& other) { *this = other; }

CollisionArea& CollisionArea::operator=(const CollisionArea& other) {
  if (this == &other) return *this;
  std::vector<CollisionPrimitive2D*> copies;
  copies.reserve(other.mPrimitives.size());
  for (const CollisionPrimitive2D* primitive : other.mPrimitives) copies.push_back(primitive->clone());
  // The old primitives go only after all clones exist, so a clone that throws leaves this area's
  // list as it was.
  clear();
  mPrimitives.swap(copies);
  return *this;
}

CollisionArea::~CollisionArea() { clear(); }

void CollisionArea::addPrimitive(const CollisionPrimitive2D& primitive) { mPrimitives.push_back(primitive.clone()); }

CollisionPrimitive2D* CollisionArea::findPrimitive(int id) const {
  // Walks backwards so that the latest added wins when clones share an ID.
  for (auto it = mPrimitives.rbegin(); it != mPrimitives.rend(); ++it) {
    if ((*it)->getID() == id) return *it;
  }
  return nullptr;
}

bool CollisionArea::hasEnabledPrimitive() const {
  for (const CollisionPrimitive2D* primitive : mPrimitives) {
    if (primitive->isEnabled()) return true;
  }
  return false;
}

math::Box CollisionArea::getBoundingBox() const {
  math::Box box;
  bool first = true;
  for (const CollisionPrimitive2D* primitive : mPrimitives) {
    if (!primitive->isEnabled()) continue;
    if (first) {
      // The first box replaces the default one instead of merging with it, which would stretch the
      // result over a box that no primitive has.
      box = primitive->getBox();
      first = false;
    } else {
      box.merge(primitive->getBox());
    }
  }
  if (first) {
    for (float& half : box.halfExtent) half = 1.0f;
    box.radius = box.computeRadius();
  }
  return box;
}

void CollisionArea::transform(const math::Position& object) {
  for (CollisionPrimitive2D* primitive : mPrimitives) primitive->transform(object);
}

bool CollisionArea::collideWithStructure(const graphics::Group& structure, CollisionData* data) const {
  for (CollisionPrimitive2D* primitive : mPrimitives) {
    // Stops at the first hit in list order, which need not be the nearest one.
    if (primitive->isEnabled() && primitive->collideWithStructure(structure, data)) return true;
  }
  return false;
}

bool CollisionArea::collideWithBox(const math::Box& box, CollisionData* data) const {
  for (CollisionPrimitive2D* primitive : mPrimitives) {
    if (primitive->isEnabled() && primitive->collideWithBox(box, data)) return true;
  }
  return false;
}

void CollisionArea::drawDebug() const {
  if (!hasEnabledPrimitive()) return;
  for (CollisionPrimitive2D* primitive : mPrimitives) {
    if (primitive->isEnabled()) primitive->drawDebug();
  }
  drawBoundingBox(getBoundingBox(), Color(kDebugColour));
}

void CollisionArea::clear() {
  for (CollisionPrimitive2D* primitive : mPrimitives) delete primitive;
  mPrimitives.clear();
}
