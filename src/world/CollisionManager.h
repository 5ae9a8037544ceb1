#ifndef QV_WORLD_COLLISIONMANAGER_H
#define QV_WORLD_COLLISIONMANAGER_H

#include "util/Singleton.h"
#include "world/CollisionData.h"
#include "world/ObjectIDPair.h"

#include <map>

// The collisions of one frame, one per unordered pair of objects (the one
// recorded last wins), and the collision being reported to the handlers,
// which read it back through the scripts' collision queries.
class CollisionManager : public Singleton<CollisionManager> {
public:
  ~CollisionManager() override = default;

  void addCollision(const CollisionData& data);
  // Runs, in ascending order of the pairs, the handlers of object A, of
  // object B and of the pair, with the collision as the current one; then
  // empties the store.
  void dispatchCollisions();
  void setCollisionData(const CollisionData& data) { mCurrent = data; }
  CollisionData& getCollisionData() { return mCurrent; }
  size_t getStoredCount() const { return mStore.size(); }

private:
  friend class Singleton<CollisionManager>;
  CollisionManager() = default;

  CollisionData mCurrent;
  std::map<ObjectIDPair, CollisionData> mStore;
};

#endif
