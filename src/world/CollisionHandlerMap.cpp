/*
 * Stores handler lists in an ordered map and runs a key's list on request. The pool's deletion
 * hook passes only an object ID, so sLive, one per key type, tells it which map to clean.
 * Deletions reported during a run are queued until the outermost run ends. The template bodies
 * live here, so the instantiations at the end supply the code other files link to.
 */
#include "world/CollisionHandlerMap.h"

#include "world/ObjectPool.h"

#include <iterator>
#include <type_traits>

template <class Key>
CollisionHandlerMap<Key>* CollisionHandlerMap<Key>::sLive = nullptr;

template <class Key>
CollisionHandlerMap<Key>::CollisionHandlerMap() {
  sLive = this;
  ObjectPool::addDeletionHook(&dropDeleted);
}

template <class Key>
CollisionHandlerMap<Key>::~CollisionHandlerMap() {
  ObjectPool::removeDeletionHook(&dropDeleted);
  if (sLive == this) sLive = nullptr;
}

template <class Key>
void CollisionHandlerMap<Key>::dropDeleted(ObjectID id) {
  if (sLive != nullptr) sLive->dropObject(id);
}

template <class Key>
void CollisionHandlerMap<Key>::registerHandler(const Key& key, const VmData& handler) {
  mLists[key].addHandler(handler);
}

template <class Key>
void CollisionHandlerMap<Key>::unregisterHandler(const Key& key, const VmData& handler) {
  auto found = mLists.find(key);
  if (found != mLists.end()) found->second.removeHandler(handler);
}

template <class Key>
void CollisionHandlerMap<Key>::invokeHandlers(const Key& key) {
  auto found = mLists.find(key);
  if (found == mLists.end()) return;
  ++mInvoking;
  found->second.invokeHandlers();
  // In a run nested two deep, the inner call leaves 1 here and returns, because the outer list is
  // still in use.
  if (--mInvoking > 0) return;
  std::vector<ObjectID> dropped;
  dropped.swap(mDropped);
  for (ObjectID gone : dropped) erase(gone);
}

template <class Key>
int CollisionHandlerMap<Key>::handlerCount(const Key& key) const {
  auto found = mLists.find(key);
  return found != mLists.end() ? found->second.size() : 0;
}

template <class Key>
void CollisionHandlerMap<Key>::dropObject(ObjectID id) {
  if (mInvoking > 0) {
    mDropped.push_back(id);
  } else {
    erase(id);
  }
}

template <class Key>
void CollisionHandlerMap<Key>::erase(ObjectID id) {
  // An ID key has at most one entry to drop, while an object can occur in many pairs, which needs
  // a full walk.
  if constexpr (std::is_same_v<Key, ObjectID>) {
    mLists.erase(id);
  } else {
    for (auto entry = mLists.begin(); entry != mLists.end();) {
      const bool named = entry->first.first() == id || entry->first.second() == id;
      entry = named ? mLists.erase(entry) : std::next(entry);
    }
  }
}

template class CollisionHandlerMap<ObjectID>;
template class CollisionHandlerMap<ObjectIDPair>;
