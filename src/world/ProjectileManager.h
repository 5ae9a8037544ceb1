#ifndef QV_WORLD_PROJECTILEMANAGER_H
#define QV_WORLD_PROJECTILEMANAGER_H

#include "util/Point.h"
#include "util/Singleton.h"
#include "world/AbstractWorldObject.h"
#include "world/HandlerList.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SlowProjectile;
class VirtualMachine;
class VmData;

// What each weapon class fires and what happens when its shots explode,
// keyed by the weapon's class name: the first projectile registered for a
// class is its prototype, and every shot is a copy of it. Exploded shots
// wait in the deletion queue until the world's flush of the same frame.
class ProjectileManager : public Singleton<ProjectileManager> {
public:
  static constexpr const char* kMineLayerClass = "MineLayer";
  static constexpr const char* kProjectileName = "SlowProjectile";

  ProjectileManager();
  ~ProjectileManager() override;

  void registerProjectileParticles(const VmData& weapon, int particleSystem);
  void registerExplosionParticles(const VmData& weapon, int particleSystem);
  void registerSlowProjectile(VirtualMachine& vm, const VmData& weapon, const VmData& projectile);
  void registerExplosionHandler(const VmData& weapon, const VmData& handler);
  // The new shot's ID, or 0 when nothing was fired (no prototype for the
  // weapon's class, no visible under the starting ID, or a full pool).
  ObjectID fireSlowProjectile(const VmData& weapon, ObjectID startingID, float velocityMultiplier);
  // Whether the class had explosion handlers.
  bool triggerExplosion(const std::string& weaponClass, const math::Point& point);
  void queueForDeletion(ObjectID id) { mDeletionQueue.insert(id); }
  bool isNotQueued(ObjectID id) const { return mDeletionQueue.count(id) == 0; }
  void flushDeadProjectiles();
  // Forgets every registration; the deletion queue stays for the next flush.
  void reset();

  const SlowProjectile* getPrototype(const std::string& weaponClass) const;

private:
  void startParticles(const std::vector<int>& systems, ObjectID attachTo, const math::Point* source);

  std::map<std::string, std::vector<int>> mProjectileParticles;
  std::map<std::string, std::vector<int>> mExplosionParticles;
  std::map<std::string, std::unique_ptr<SlowProjectile>> mPrototypes;
  std::map<std::string, HandlerList> mExplosionHandlers;
  std::set<ObjectID> mDeletionQueue;
};

#endif
