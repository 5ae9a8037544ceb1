#ifndef QV_WORLD_COLLISION1MAP_H
#define QV_WORLD_COLLISION1MAP_H

#include "util/Singleton.h"
#include "world/AbstractWorldObject.h"
#include "world/CollisionHandlerMap.h"

// The collision handlers of single objects: each runs whenever its object
// collides.
class Collision1Map : public Singleton<Collision1Map>, public CollisionHandlerMap<ObjectID> {
public:
  ~Collision1Map() override = default;

private:
  friend class Singleton<Collision1Map>;
  Collision1Map() = default;
};

#endif
