#ifndef QV_WORLD_COLLISIONAREA_H
#define QV_WORLD_COLLISIONAREA_H

#include "util/Box.h"
#include "util/Position.h"
#include "world/CollisionPrimitive2D.h"

#include <vector>

class CollisionData;

namespace graphics {
class Group;
}

// The 2-D collision primitives of one object, owned: a copy clones each
// primitive, in order.
class CollisionArea {
public:
  CollisionArea() = default;
  CollisionArea(const CollisionArea& other);
  CollisionArea& operator=(const CollisionArea& other);
  virtual ~CollisionArea();

  // Stores a clone of the primitive at the end.
  void addPrimitive(const CollisionPrimitive2D& primitive);
  // The last primitive with the ID, or null.
  CollisionPrimitive2D* findPrimitive(int id) const;
  bool hasEnabledPrimitive() const;
  // The merged boxes of the enabled primitives; the unit box at the origin
  // when none is enabled.
  math::Box getBoundingBox() const;
  // Places every primitive, enabled or not, for an object at the position.
  void transform(const math::Position& object);
  // The first enabled primitive that reports a hit fills the data.
  bool collideWithStructure(const graphics::Group& structure, CollisionData* data) const;
  bool collideWithBox(const math::Box& box, CollisionData* data) const;
  void drawDebug() const;
  void clear();
  size_t size() const { return mPrimitives.size(); }
  const std::vector<CollisionPrimitive2D*>& primitives() const { return mPrimitives; }

private:
  std::vector<CollisionPrimitive2D*> mPrimitives;
};

#endif
