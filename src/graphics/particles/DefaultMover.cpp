/*
 * Advances each position by velocity times dt in one step, leaving velocities unchanged.
 */
#include "graphics/particles/DefaultMover.h"

void DefaultMover::move(ParticleSystem& system, float dt) {
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) particles[i].position += particles[i].velocity * dt;
}
