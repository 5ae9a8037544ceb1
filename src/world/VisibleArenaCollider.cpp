/*
 * Looks the arena up once, at construction, and then takes each visible through a fixed sequence:
 * test, label, respond, record. If the lookup fails, the arena pointer stays null and each call
 * returns at once.
 */
#include "world/VisibleArenaCollider.h"

#include "util/ErrorLog.h"
#include "world/Arena.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/ObjectPool.h"

VisibleArenaCollider::VisibleArenaCollider(ObjectID arenaID) : mArenaID(arenaID) {
  if (arenaID == 0) return;
  AbstractWorldObject* object = ObjectPool::find(arenaID);
  if (object == nullptr || kindOf<Visible>(object) == nullptr) {
    ErrorLog::printError(
        "VisibleArenaCollider::VisibleArenaCollider(): Tried to collide with an arena that wasn't even a Visible "
        "object!\n");
    return;
  }
  mArena = kindOf<Arena>(object);
  if (mArena == nullptr) {
    ErrorLog::printError("VisibleArenaCollider::VisibleArenaCollider(): Tried to collide with an arena that didn't exist!\n");
  }
}

void VisibleArenaCollider::operator()(ObjectID id, Visible* visible) {
  if (mArena == nullptr) return;
  CollisionData data;
  if (!visible->isCollidable() || !mArena->isCollidable() || !visible->CollideWithArena(mArena, data)) return;
  // Set before respondToArena, so that both the response and the recorded collision carry the two
  // IDs. The response's return value does not affect recording.
  data.setObjects(id, mArenaID);
  visible->respondToArena(mArena, data);
  CollisionManager::getInstance()->addCollision(data);
}
