#ifndef QV_WORLD_ABSTRACTWORLDOBJECT_H
#define QV_WORLD_ABSTRACTWORLDOBJECT_H

#include <cstdint>

// The name of a world object in the object pool; 0 names none.
using ObjectID = int32_t;

// The shared virtual base of every world object: the pool keeps objects
// under this one pointer whatever their kinds, finds a kind again by
// dynamic cast, and destroys whole objects through it.
class AbstractWorldObject {
public:
  virtual ~AbstractWorldObject() = 0;
};

inline AbstractWorldObject::~AbstractWorldObject() = default;

#endif
