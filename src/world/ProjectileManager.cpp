/*
 * Turns registered weapon data into live shots and explosion effects. Registration fills maps
 * keyed by class name; firing clones the class's prototype, aims it along the host's axes, enters
 * it in the pool and then attaches its particles. An exploding shot comes back through
 * triggerExplosion, which runs the handlers before starting the explosion particles. The shot's ID
 * goes through queueForDeletion, and the object lives on until flushDeadProjectiles deletes it.
 */
#include "world/ProjectileManager.h"

#include "graphics/EngineClock.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "util/SlowableClock.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "world/MineProjectile.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"

#include <cmath>

// The constructor and destructor are defined here because the header only forward-declares
// SlowProjectile, and the unique_ptr map needs the full type to delete its prototypes.
ProjectileManager::ProjectileManager() = default;
ProjectileManager::~ProjectileManager() = default;

void ProjectileManager::registerProjectileParticles(const VmData& weapon, int particleSystem) {
  mProjectileParticles[weapon.getClassName()].push_back(particleSystem);
}

void ProjectileManager::registerExplosionParticles(const VmData& weapon, int particleSystem) {
  mExplosionParticles[weapon.getClassName()].push_back(particleSystem);
}

void ProjectileManager::registerSlowProjectile(VirtualMachine& vm, const VmData& weapon, const VmData& projectile) {
  const std::string weaponClass = weapon.getClassName();
  // The first registration wins: a repeat returns before any method of the projectile is called.
  if (mPrototypes.count(weaponClass) != 0) return;
  std::unique_ptr<SlowProjectile> prototype;
  if (weaponClass == kMineLayerClass) {
    prototype = std::make_unique<MineProjectile>();
  } else {
    prototype = std::make_unique<SlowProjectile>();
  }
  prototype->setName(kProjectileName);

  // A model or sound that can't be had is reported, and the prototype is still stored. The values
  // read further down are optional: when a call fails, the prototype silently keeps its default.
  const ICEfunc<std::string> model(&vm, &projectile, "getModelName");
  if (model.succeeded()) {
    prototype->addModel(model.getResult(), nullptr, nullptr, nullptr);
  } else {
    ErrorLog::printError("SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getModelName> in %s!\n",
                         prototype->getName().c_str());
  }
  const ICEfunc<std::string> sound(&vm, &projectile, "getExplosionSound");
  if (sound.succeeded()) {
    prototype->setExplosionSound(sound.getResult());
  } else {
    ErrorLog::printError(
        "SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getExplosionSound> in %s!\n",
        prototype->getName().c_str());
  }
  const ICEfunc<math::Vector> velocity(&vm, &projectile, "getStartVel");
  if (velocity.succeeded()) prototype->setVelocity(velocity.getResult());
  const ICEfunc<int> weight(&vm, &projectile, "getWeight");
  // The weight comes as an integer and is stored in thousandths: 2500 becomes 2.5.
  if (weight.succeeded()) prototype->setWeight(static_cast<float>(weight.getResult()) * 0.001f);
  const ICEfunc<float> damage(&vm, &projectile, "getDamage");
  if (damage.succeeded()) prototype->setDamage(damage.getResult());
  const ICEfunc<math::Point> offset(&vm, &projectile, "getStartingOffset");
  if (offset.succeeded()) prototype->setStartingOffset(offset.getResult());
  const ICEfunc<std::string> parent(&vm, &projectile, "getParentWeaponName");
  // SlowProjectile::explode() passes this name to triggerExplosion, so it has to equal the class
  // name the handlers and explosion particles were registered under, or none are found.
  if (parent.succeeded()) prototype->setParentWeaponName(parent.getResult());
  const ICEfunc<float> arming(&vm, &projectile, "getArmingTime");
  if (arming.succeeded()) prototype->setArmingTime(arming.getResult());

  mPrototypes[weaponClass] = std::move(prototype);
}

void ProjectileManager::registerExplosionHandler(const VmData& weapon, const VmData& handler) {
  mExplosionHandlers[weapon.getClassName()].addHandler(handler);
}

ObjectID ProjectileManager::fireSlowProjectile(const VmData& weapon, ObjectID startingID, float velocityMultiplier) {
  const std::string weaponClass = weapon.getClassName();
  const auto found = mPrototypes.find(weaponClass);
  if (found == mPrototypes.end()) return 0;
  // The unique_ptr owns the copy until the pool has accepted it, so the early returns below free
  // it.
  std::unique_ptr<SlowProjectile> shot(dynamic_cast<SlowProjectile*>(found->second->clone()));
  if (!shot) {
    ErrorLog::suspend("ProjectileManager", __LINE__, "slowProjectile");
    return 0;
  }
  const float now = graphics::engineClock().getPhysicsTime();
  shot->setParentID(startingID);
  // Arming is timed from here; the copied creation time is the prototype's own.
  shot->setCreationTime(now);

  Visible* host = nullptr;
  try {
    host = GetVisible(startingID);
  } catch (const ObjectIDException&) {
    // A shot without a host would start from the origin: it is not fired.
    ErrorLog::printError(
        "SystemWeapon::sys_fireSlowProjectile(): Invalid objectID passed...has host component been built?\n");
    return 0;
  }
  const math::Position hostPosition = host->getPositionRef();
  math::Position start = hostPosition;
  start.point() += shot->getStartingOffset();
  shot->setPosition(start);

  // The prototype's velocity is in the host's axes: x along forward, y along up cross forward, z
  // along up. With forward (1,0,0) and up (0,0,1), side is (0,1,0).
  const math::Vector local = shot->getVelocity() * velocityMultiplier;
  const math::Vector& forward = hostPosition.forward();
  const math::Vector& up = hostPosition.up();
  const math::Vector side = math::cross(up, forward);
  shot->setVelocity(forward * local.x + side * local.y + up * local.z);

  // A faster shot does less damage: it is divided by the multiplier and cut down to a multiple of
  // 5. Damage 55 at multiplier 2 gives trunc(5.5) = 5 steps, so 25. A multiplier of 1 or less
  // leaves the damage alone.
  if (velocityMultiplier > 1.0f) {
    const float steps = std::trunc(shot->getDamage() / (5.0f * velocityMultiplier));
    shot->setDamage(5.0f * steps);
  }
  shot->setTime(now);
  shot->FinalizeKinematics();

  const ObjectID id = RegisterVisible(shot.get());
  // The shot is still owned here, so a refused one is deleted on return. Once it has an ID,
  // release() must follow, or the registered object would be destroyed at the end of this method.
  if (id == 0) return 0;
  SlowProjectile* registered = shot.release();
  RegisterMoving(id);

  // Particles attach by object ID, so this has to come after registration.
  const auto particles = mProjectileParticles.find(weaponClass);
  if (particles != mProjectileParticles.end()) startParticles(particles->second, registered->getID(), nullptr);
  return id;
}

// The source pointer chooses the mode: null attaches the clones to the object, while a point
// places them there as temporary systems and ignores attachTo.
void ProjectileManager::startParticles(const std::vector<int>& systems, ObjectID attachTo, const math::Point* source) {
  ParticleSystemManager* manager = ParticleSystemManager::getInstance();
  for (const int system : systems) {
    ParticleSystem* clone = manager->cloneSystem(system);
    // A system that can't be cloned is skipped and the others still start.
    if (clone == nullptr) continue;
    if (source != nullptr) {
      clone->setSourcePosition(math::Position(*source, math::Vector(1.0f, 0.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f)));
      clone->setTemporary(true);
    } else {
      clone->attachToObjectAndPreserveOffset(attachTo);
    }
    clone->turnOn();
  }
}

// The result speaks for the handlers alone: a class with particles but no handlers still shows
// them and returns false.
bool ProjectileManager::triggerExplosion(const std::string& weaponClass, const math::Point& point) {
  bool found = false;
  const auto handlers = mExplosionHandlers.find(weaponClass);
  if (handlers != mExplosionHandlers.end()) {
    handlers->second.invokeHandlers();
    found = true;
  }
  const auto particles = mExplosionParticles.find(weaponClass);
  if (particles != mExplosionParticles.end()) startParticles(particles->second, 0, &point);
  return found;
}

void ProjectileManager::flushDeadProjectiles() {
  // Deleting a shot may run code that queues another: work on a copy.
  std::set<ObjectID> queued;
  // IDs queued while the loop runs land in the emptied member and wait for the next flush. Being a
  // set, it holds an ID once however often it is queued.
  queued.swap(mDeletionQueue);
  for (const ObjectID id : queued) DeleteObject(id);
}

// A shot still in flight keeps its own copied values, but finds no handlers or particles when it
// explodes unless its class has been registered again.
void ProjectileManager::reset() {
  mProjectileParticles.clear();
  mExplosionParticles.clear();
  mPrototypes.clear();
  mExplosionHandlers.clear();
}

// The map keeps ownership. Since registration never replaces a prototype, the pointer stays valid
// until reset() or the manager's destruction.
const SlowProjectile* ProjectileManager::getPrototype(const std::string& weaponClass) const {
  const auto found = mPrototypes.find(weaponClass);
  return found == mPrototypes.end() ? nullptr : found->second.get();
}
