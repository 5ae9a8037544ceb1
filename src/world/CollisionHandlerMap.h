#ifndef QV_WORLD_COLLISIONHANDLERMAP_H
#define QV_WORLD_COLLISIONHANDLERMAP_H

#include "world/AbstractWorldObject.h"
#include "world/CollisionHandlerList.h"
#include "world/ObjectIDPair.h"

#include <cstddef>
#include <map>
#include <vector>

class VmData;

// Collision handlers kept by key: one object's ID, or a pair of IDs. The
// handlers of a key run whenever what it names collides. When the pool
// deletes an object, every entry naming it goes (after the handlers being
// run have finished), so a recycled ID never runs the handlers of the
// object that had it before. An entry stays when its list becomes empty.
//
// One map of each key lives at a time: it watches the pool's deletions
// from its construction to its destruction.
template <class Key>
class CollisionHandlerMap {
public:
  CollisionHandlerMap(const CollisionHandlerMap&) = delete;
  CollisionHandlerMap& operator=(const CollisionHandlerMap&) = delete;

  void registerHandler(const Key& key, const VmData& handler);
  void unregisterHandler(const Key& key, const VmData& handler);
  void invokeHandlers(const Key& key);
  bool hasEntry(const Key& key) const { return mLists.count(key) != 0; }
  int handlerCount(const Key& key) const;
  size_t size() const { return mLists.size(); }
  void clear() { mLists.clear(); }
  // Drops every entry naming the object.
  void dropObject(ObjectID id);

protected:
  CollisionHandlerMap();
  virtual ~CollisionHandlerMap();

private:
  static void dropDeleted(ObjectID id);
  void erase(ObjectID id);

  static CollisionHandlerMap* sLive;
  std::map<Key, CollisionHandlerList> mLists;
  int mInvoking = 0;
  std::vector<ObjectID> mDropped;
};

extern template class CollisionHandlerMap<ObjectID>;
extern template class CollisionHandlerMap<ObjectIDPair>;

#endif
