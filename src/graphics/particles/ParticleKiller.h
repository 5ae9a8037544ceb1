#ifndef QV_GRAPHICS_PARTICLES_PARTICLEKILLER_H
#define QV_GRAPHICS_PARTICLES_PARTICLEKILLER_H

#include "graphics/particles/ParticleSystem.h"

#include <string>

// Removes particles of a system that have had their time or left their room.
class ParticleKiller {
public:
  virtual ~ParticleKiller() = default;
  virtual ParticleKiller* clone() const = 0;
  virtual void kill(ParticleSystem& system, float now) = 0;
  virtual void buildFromString(const std::string& text) = 0;

protected:
  ParticleKiller() = default;
  ParticleKiller(const ParticleKiller&) = default;
  ParticleKiller& operator=(const ParticleKiller&) = default;

  static Particle* getParticles(ParticleSystem& system, int& count) {
    count = system.getNumParticles();
    return system.getParticles();
  }
  static void removeParticle(ParticleSystem& system, int index) { system.removeParticle(index); }
  // Removes, from the first on, every live particle the test picks; a
  // removed particle's slot is tested again, as the last one moved there.
  template <class Dies>
  static void removeWhere(ParticleSystem& system, Dies dies);
};

template <class Dies>
void ParticleKiller::removeWhere(ParticleSystem& system, Dies dies) {
  int index = 0;
  while (index < system.getNumParticles()) {
    if (dies(system.getParticles()[index])) {
      system.removeParticle(index);
    } else {
      ++index;
    }
  }
}

#endif
