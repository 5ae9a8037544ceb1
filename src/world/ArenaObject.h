#ifndef QV_WORLD_ARENAOBJECT_H
#define QV_WORLD_ARENAOBJECT_H

#include "world/CollisionHandlerList.h"
#include "world/ComponentHolder.h"

// An object placed in the arena that holds components and collision
// handlers but has no drawable part; nothing can be mounted on it.
class ArenaObject : public CollisionHandlerList, public ComponentHolder {
public:
  ArenaObject() = default;
  ArenaObject(const ArenaObject&) = default;
  ~ArenaObject() override = default;
};

#endif
