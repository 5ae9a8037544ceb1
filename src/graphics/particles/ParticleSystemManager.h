#ifndef QV_GRAPHICS_PARTICLES_PARTICLESYSTEMMANAGER_H
#define QV_GRAPHICS_PARTICLES_PARTICLESYSTEMMANAGER_H

#include <list>
#include <memory>

class ParticleSystem;
class ParticleMover;
class ParticleKiller;
class ParticleGenerator;
class ParticleDrawer;
class ParticleForger;

// The registry that owns every particle system, in creation order. Systems
// are known outside the engine by their ids. It lives until the program
// ends and deletes its systems then.
class ParticleSystemManager {
public:
  static ParticleSystemManager* getInstance();

  ParticleSystemManager(const ParticleSystemManager&) = delete;
  ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

  // A new system with clones of the components; the caller keeps its own.
  ParticleSystem* create(const ParticleMover& mover, const ParticleKiller& killer, const ParticleGenerator& generator,
                         const ParticleDrawer& drawer, const ParticleForger& forger);
  // A fresh system with clones of that system's components; null for an
  // unknown id.
  ParticleSystem* cloneSystem(int id);
  ParticleSystem* find(int id) const;
  bool remove(int id);
  void clear();
  // Finishes every system whose generator follows the object (0: every
  // system that follows none).
  void turnOffAttachedTo(int objectID);
  // Deletes the systems that are done and updates the others, once a frame.
  void updateAll();

  int getNumSystems() const { return static_cast<int>(mSystems.size()); }
  int getTotalParticles() const;

private:
  ParticleSystemManager();
  ~ParticleSystemManager();

  ParticleSystem* append(std::unique_ptr<ParticleSystem> system);

  std::list<std::unique_ptr<ParticleSystem>> mSystems;
};

#endif
