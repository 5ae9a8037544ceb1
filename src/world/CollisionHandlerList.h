#ifndef QV_WORLD_COLLISIONHANDLERLIST_H
#define QV_WORLD_COLLISIONHANDLERLIST_H

#include "world/HandlerList.h"

// The handlers of one object's collisions: a handler list of a type of its
// own, kept by the collision handler maps and by arena objects.
class CollisionHandlerList : public HandlerList {
public:
  ~CollisionHandlerList() override = default;
};

#endif
