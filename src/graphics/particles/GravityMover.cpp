/*
 * Integrates constant acceleration along Z for the live particles, with a strength that a valid
 * component string can replace.
 */
#include "graphics/particles/GravityMover.h"

#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

void GravityMover::move(ParticleSystem& system, float dt) {
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    particles[i].velocity.z += dt * mGravity;
    // The velocity already includes this step's gravity, so a particle at rest moves by gravity *
    // dt * dt at once.
    particles[i].position += particles[i].velocity * dt;
  }
}

void GravityMover::buildFromString(const std::string& text) {
  float gravity = 0.0f;
  if (std::sscanf(text.c_str(), "GravityMover %f ", &gravity) != 1 || !std::isfinite(gravity)) {
    ErrorLog::printError("GravityMover::buildFromString(%s): Malformatted string found, ignoring.\n", text.c_str());
    return;
  }
  mGravity = gravity;
}
