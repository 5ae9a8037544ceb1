#ifndef QV_WORLD_COLLISIONPRIMITIVE2D_H
#define QV_WORLD_COLLISIONPRIMITIVE2D_H

#include "util/Box.h"
#include "util/Position.h"
#include "util/RCObject.h"

class CollisionData;

namespace graphics {
class Group;
}

// A piece of an object's 2-D collision geometry: an ID unique among all
// primitives (a clone keeps it), an optional position relative to the
// object, an enabled flag and the world position of its last placement.
class CollisionPrimitive2D : public RCObject {
public:
  CollisionPrimitive2D();
  CollisionPrimitive2D(const CollisionPrimitive2D&) = default;
  CollisionPrimitive2D& operator=(const CollisionPrimitive2D&) = default;

  virtual CollisionPrimitive2D* clone() const = 0;
  virtual void setLocalPosition(const math::Position& local);
  virtual int getID() const { return mID; }
  virtual math::Box getBox() const = 0;
  virtual void setEnabled(bool enabled) { mEnabled = enabled; }
  virtual bool isEnabled() const { return mEnabled; }
  // The primitive's world position for an object at the position (the
  // object's own without a local position).
  virtual math::Position& computeWorldPosition(const math::Position& object);
  virtual void drawDebug() {}
  // Places the primitive for an object at the position.
  virtual void transform(const math::Position& object) = 0;
  // Tests against a structure's outline or a box; the data must not be null.
  virtual bool collideWithStructure(const graphics::Group& structure, CollisionData* data) = 0;
  virtual bool collideWithBox(const math::Box& box, CollisionData* data) = 0;

  bool hasLocalPosition() const { return mHasLocalPosition; }
  const math::Position& getWorldPosition() const { return mWorldPosition; }

private:
  bool mHasLocalPosition = false;
  int mID;
  math::Position mLocalPosition;
  bool mEnabled = true;
  math::Position mWorldPosition;
};

#endif
