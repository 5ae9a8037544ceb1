/*
 * Defines the motion component of a particle system, which owns a clone of it and calls move after
 * new particles are emitted and before old ones are removed.
 */
#ifndef QV_GRAPHICS_PARTICLES_PARTICLEMOVER_H
#define QV_GRAPHICS_PARTICLES_PARTICLEMOVER_H

#include "graphics/particles/ParticleSystem.h"

#include <string>

// Advances the live particles of a system by a time step.
class ParticleMover {
public:
  virtual ~ParticleMover() = default;
  virtual ParticleMover* clone() const = 0;
  virtual void move(ParticleSystem& system, float dt) = 0;
  virtual void buildFromString(const std::string& text) = 0;

protected:
  ParticleMover() = default;
  ParticleMover(const ParticleMover&) = default;
  ParticleMover& operator=(const ParticleMover&) = default;

  // Fetch the pointer anew in each call, as the system replaces its array when it grows.
  static Particle* getParticles(ParticleSystem& system, int& count) {
    count = system.getNumParticles();
    return system.getParticles();
  }
};

#endif
