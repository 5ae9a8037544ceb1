/*
 * Owns the particle systems in a list and hands out plain pointers to them, while ids serve for
 * lookup, cloning and removal. New and cloned systems both enter through append. The frame update
 * deletes finished systems and steps the others, so finishing a system only marks it for a later
 * pass.
 */
#include "graphics/particles/ParticleSystemManager.h"

#include "graphics/particles/ParticleGenerator.h"
#include "graphics/particles/ParticleSystem.h"

ParticleSystemManager* ParticleSystemManager::getInstance() {
  static ParticleSystemManager sInstance;
  return &sInstance;
}

ParticleSystemManager::ParticleSystemManager() = default;

ParticleSystemManager::~ParticleSystemManager() = default;

ParticleSystem* ParticleSystemManager::append(std::unique_ptr<ParticleSystem> system) {
  mSystems.push_back(std::move(system));
  // The pointer stays valid as the list changes, until this system itself is erased.
  return mSystems.back().get();
}

ParticleSystem* ParticleSystemManager::create(const ParticleMover& mover, const ParticleKiller& killer,
                                              const ParticleGenerator& generator, const ParticleDrawer& drawer,
                                              const ParticleForger& forger) {
  return append(std::make_unique<ParticleSystem>(mover, killer, generator, drawer, forger));
}

ParticleSystem* ParticleSystemManager::cloneSystem(int id) {
  const ParticleSystem* original = find(id);
  if (original == nullptr) return nullptr;
  return append(std::make_unique<ParticleSystem>(*original));
}

ParticleSystem* ParticleSystemManager::find(int id) const {
  for (const auto& system : mSystems) {
    if (system->getID() == id) return system.get();
  }
  return nullptr;
}

bool ParticleSystemManager::remove(int id) {
  for (auto it = mSystems.begin(); it != mSystems.end(); ++it) {
    if ((*it)->getID() == id) {
      // Erasing destroys the system and invalidates the iterator, so the loop must end here.
      mSystems.erase(it);
      return true;
    }
  }
  return false;
}

void ParticleSystemManager::clear() { mSystems.clear(); }

void ParticleSystemManager::turnOffAttachedTo(int objectID) {
  for (const auto& system : mSystems) {
    // Particles already in the air live on; updateAll deletes the system once they are gone.
    if (system->getGenerator()->getAttachedObject() == objectID) system->finish();
  }
}

void ParticleSystemManager::updateAll() {
  for (auto it = mSystems.begin(); it != mSystems.end();) {
    // Checked before updating, so a system that loses its last particle in this pass is deleted in
    // the next one.
    if ((*it)->isDone()) {
      it = mSystems.erase(it);
    } else {
      (*it)->update();
      ++it;
    }
  }
}

int ParticleSystemManager::getTotalParticles() const {
  int total = 0;
  for (const auto& system : mSystems) total += system->getNumParticles();
  return total;
}
