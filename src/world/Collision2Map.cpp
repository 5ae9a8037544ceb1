/*
 * Keeps script handlers per pair of objects and runs a pair's handlers on request. The constructed
 * map becomes the target of a pool deletion hook, through which a deleted object's entries leave
 * the map. While handlers run, mInvoking is above zero and removals wait in mDropped until the
 * outermost invokeHandlers ends.
 */
#include "world/Collision2Map.h"

#include "world/ObjectPool.h"

namespace {
Collision2Map* sMap = nullptr;

void dropDeleted(ObjectID id) {
  if (sMap != nullptr) sMap->dropObject(id);
}
}  // namespace

Collision2Map::Collision2Map() {
  sMap = this;
  ObjectPool::addDeletionHook(&dropDeleted);
}

Collision2Map::~Collision2Map() {
  ObjectPool::removeDeletionHook(&dropDeleted);
  if (sMap == this) sMap = nullptr;
}

void Collision2Map::registerHandler(ObjectID a, ObjectID b, const VmData& handler) {
  mLists[ObjectIDPair(a, b)].addHandler(handler);
}

void Collision2Map::unregisterHandler(ObjectID a, ObjectID b, const VmData& handler) {
  auto found = mLists.find(ObjectIDPair(a, b));
  if (found != mLists.end()) found->second.removeHandler(handler);
}

void Collision2Map::invokeHandlers(ObjectID a, ObjectID b) {
  auto found = mLists.find(ObjectIDPair(a, b));
  if (found == mLists.end()) return;
  ++mInvoking;
  found->second.invokeHandlers();
  // A handler can start another invocation, so only the outermost call erases; erasing earlier
  // could destroy the list that is still running.
  if (--mInvoking > 0) return;
  std::vector<ObjectID> dropped;
  dropped.swap(mDropped);
  for (ObjectID gone : dropped) erase(gone);
}

void Collision2Map::clear() {
  if (!mLists.empty()) mLists.clear();
}

void Collision2Map::dropObject(ObjectID id) {
  if (mInvoking > 0) {
    mDropped.push_back(id);
  } else {
    erase(id);
  }
}

void Collision2Map::erase(ObjectID id) {
  for (auto entry = mLists.begin(); entry != mLists.end();) {
    // The object may be either half of a key.
    if (entry->first.first() == id || entry->first.second() == id) {
      entry = mLists.erase(entry);
    } else {
      ++entry;
    }
  }
}

int Collision2Map::handlerCount(ObjectID a, ObjectID b) const {
  auto found = mLists.find(ObjectIDPair(a, b));
  return found != mLists.end() ? found->second.size() : 0;
}
