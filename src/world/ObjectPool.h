#ifndef QV_WORLD_OBJECTPOOL_H
#define QV_WORLD_OBJECTPOOL_H

// Least form of the object pool: the visible objects by ID, in ID order.
#include "world/Visible.h"

#include <cstdint>
#include <functional>

namespace ObjectPool {

// Enters the object under a new ID (from 1 up).
int32_t add(Visible* object);
void remove(int32_t id);
// The object of the ID, or null.
Visible* find(int32_t id);
// Calls the functor on every visible object.
void forEachVisible(const std::function<void(Visible&)>& functor);
// Forgets every object.
void clear();

}  // namespace ObjectPool

#endif
