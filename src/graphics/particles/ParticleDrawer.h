/*
 * Defines the drawing component of a particle system, which owns a clone of it and calls draw last
 * in an update, after dead particles are removed and the rest recoloured.
 */
#ifndef QV_GRAPHICS_PARTICLES_PARTICLEDRAWER_H
#define QV_GRAPHICS_PARTICLES_PARTICLEDRAWER_H

#include "graphics/particles/ParticleSystem.h"

#include <string>

// Draws the live particles of a system.
class ParticleDrawer {
public:
  virtual ~ParticleDrawer() = default;
  virtual ParticleDrawer* clone() const = 0;
  virtual void buildFromString(const std::string& text) = 0;
  virtual void draw(ParticleSystem& system) = 0;

protected:
  ParticleDrawer() = default;
  // Copying is protected so that outside code copies through clone, which keeps the derived type.
  ParticleDrawer(const ParticleDrawer&) = default;
  ParticleDrawer& operator=(const ParticleDrawer&) = default;

  static Particle* getParticles(ParticleSystem& system, int& count) {
    count = system.getNumParticles();
    return system.getParticles();
  }
};

#endif
