#ifndef QV_SYSTEM_WORLDLOOKUP_H
#define QV_SYSTEM_WORLDLOOKUP_H

#include "world/AbstractWorldObject.h"
#include "world/ObjectPool.h"

// The object of the kind under the ID, or null: the test GetVisible and its
// kin make, without the exception, so that a built-in handed a missing ID
// logs its own line and nothing else.
template <class T>
T* findObject(ObjectID id) {
  return kindOf<T>(ObjectPool::find(id));
}

#endif
