#ifndef QV_WORLD_ABSTRACTWORLDOBJECT_H
#define QV_WORLD_ABSTRACTWORLDOBJECT_H

#include <cstdint>

// The name of a world object in the object pool; 0 names none.
using ObjectID = int32_t;

class Arena;
class Moving;
class SlowProjectile;
class Thinking;
class Vehicle;
class Visible;

// The shared virtual base of every world object: the pool keeps objects
// under this one pointer whatever their kinds, finds a kind again (kindOf
// below), and destroys whole objects through it.
class AbstractWorldObject {
public:
  virtual ~AbstractWorldObject() = 0;

  // The object as one of the three kinds the pool walks, or null: what a
  // dynamic cast gives, without searching the class hierarchy at every
  // step of a walk. Each kind answers for itself.
  virtual Visible* asVisible() { return nullptr; }
  virtual Moving* asMoving() { return nullptr; }
  virtual Thinking* asThinking() { return nullptr; }
  // The same for the kinds the scripts ask an object about.
  virtual Vehicle* asVehicle() { return nullptr; }
  virtual SlowProjectile* asSlowProjectile() { return nullptr; }
  virtual Arena* asArena() { return nullptr; }
};

inline AbstractWorldObject::~AbstractWorldObject() = default;

// The object as kind T, or null (also for a null object).
template <class T>
T* kindOf(AbstractWorldObject* object) {
  return dynamic_cast<T*>(object);
}
template <>
inline Visible* kindOf<Visible>(AbstractWorldObject* object) {
  return object != nullptr ? object->asVisible() : nullptr;
}
template <>
inline Moving* kindOf<Moving>(AbstractWorldObject* object) {
  return object != nullptr ? object->asMoving() : nullptr;
}
template <>
inline Thinking* kindOf<Thinking>(AbstractWorldObject* object) {
  return object != nullptr ? object->asThinking() : nullptr;
}

template <>
inline Vehicle* kindOf<Vehicle>(AbstractWorldObject* object) {
  return object != nullptr ? object->asVehicle() : nullptr;
}
template <>
inline SlowProjectile* kindOf<SlowProjectile>(AbstractWorldObject* object) {
  return object != nullptr ? object->asSlowProjectile() : nullptr;
}
template <>
inline Arena* kindOf<Arena>(AbstractWorldObject* object) {
  return object != nullptr ? object->asArena() : nullptr;
}

#endif
