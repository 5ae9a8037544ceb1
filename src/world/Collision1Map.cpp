/*
 * Keeps a handler list for each object and drops it when the pool deletes the object. A deletion
 * that arrives while handlers run is queued in mDropped, so a list is not erased during its own
 * call.
 */
#include "world/Collision1Map.h"

#include "world/ObjectPool.h"

namespace {
Collision1Map* sMap = nullptr;

// The hook is a plain function, so it reaches the map through sMap.
void dropDeleted(ObjectID id) {
  if (sMap != nullptr) sMap->dropObject(id);
}
}  // namespace

Collision1Map::Collision1Map() {
  sMap = this;
  ObjectPool::addDeletionHook(&dropDeleted);
}

Collision1Map::~Collision1Map() {
  ObjectPool::removeDeletionHook(&dropDeleted);
  if (sMap == this) sMap = nullptr;
}

void Collision1Map::registerHandler(ObjectID id, const VmData& handler) { mLists[id].addHandler(handler); }

void Collision1Map::unregisterHandler(ObjectID id, const VmData& handler) {
  auto found = mLists.find(id);
  if (found != mLists.end()) found->second.removeHandler(handler);
}

void Collision1Map::invokeHandlers(ObjectID id) {
  auto found = mLists.find(id);
  if (found == mLists.end()) return;
  ++mInvoking;
  found->second.invokeHandlers();
  // Only the outermost call erases: if a handler sets off another object's handlers, the count
  // goes 2, 1, 0.
  if (--mInvoking > 0) return;
  std::vector<ObjectID> dropped;
  dropped.swap(mDropped);
  for (ObjectID gone : dropped) mLists.erase(gone);
}

void Collision1Map::clear() {
  if (!mLists.empty()) mLists.clear();
}

void Collision1Map::dropObject(ObjectID id) {
  if (mInvoking > 0) {
    mDropped.push_back(id);
  } else {
    mLists.erase(id);
  }
}

int Collision1Map::handlerCount(ObjectID id) const {
  auto found = mLists.find(id);
  return found != mLists.end() ? found->second.size() : 0;
}
