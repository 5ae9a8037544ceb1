#include "world/CollisionManager.h"

#include "world/Collision1Map.h"
#include "world/Collision2Map.h"

void CollisionManager::addCollision(const CollisionData& data) {
  mStore.insert_or_assign(ObjectIDPair(data.getObjectA(), data.getObjectB()), data);
}

void CollisionManager::dispatchCollisions() {
  if (mStore.empty()) return;
  // Handlers may record collisions of their own: those wait for the next
  // dispatch instead of changing the walk.
  std::map<ObjectIDPair, CollisionData> frame;
  frame.swap(mStore);
  Collision1Map* singles = Collision1Map::getInstance();
  Collision2Map* pairs = Collision2Map::getInstance();
  for (const auto& entry : frame) {
    setCollisionData(entry.second);
    const ObjectID a = mCurrent.getObjectA();
    const ObjectID b = mCurrent.getObjectB();
    singles->invokeHandlers(a);
    singles->invokeHandlers(b);
    pairs->invokeHandlers(a, b);
  }
}
