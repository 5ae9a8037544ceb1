#ifndef QV_SYSTEM_SYSTEMARENAOBJECT_H
#define QV_SYSTEM_SYSTEMARENAOBJECT_H

#include "util/Position.h"
#include "world/AbstractWorldObject.h"

class VirtualMachine;

// The built-ins of arena objects: whether an object stands in a rectangle
// around another.
class SystemArenaObject {
public:
  static void sys_objectInXYRegion(VirtualMachine& vm);

  // The position of the visible object under the ID; the default position
  // (origin, facing +X) with a logged line when the pool has none.
  static math::Position getPosition(ObjectID id);
  // Whether the target point lies in the rectangle around the region frame:
  // xWidth along its forward direction, yWidth across it.
  static bool inXYRegion(const math::Position& region, float xWidth, float yWidth, const math::Point& target);
};

#endif
