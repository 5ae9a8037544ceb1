/*
 * Applies gravity, caps excess speed gradually and then moves each particle by its resulting
 * velocity. The two settings come from the constructor or from a parsed string, which replaces
 * both or neither.
 */
#include "graphics/particles/GravityAirMover.h"

#include "graphics/particles/ParticleStrings.h"
#include "util/ErrorLog.h"

#include <cstdio>

namespace {

// Speeds this little above the top speed are left alone.
constexpr float kSlack = 0.05f;
constexpr float kDrag = 0.3f;

}  // namespace

void GravityAirMover::move(ParticleSystem& system, float dt) {
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    math::Vector& velocity = particles[i].velocity;
    velocity.z += dt * mGravity;
    const float speed = velocity.length();
    // Scaling keeps the direction: at speed 20 with a top speed of 10 the factor is 0.85, which
    // leaves 17.
    if (speed - mMaxSpeed > kSlack) velocity *= (speed - kDrag * (speed - mMaxSpeed)) / speed;
    particles[i].position += velocity * dt;
  }
}

void GravityAirMover::buildFromString(const std::string& text) {
  float v[2];
  if (std::sscanf(text.c_str(), "GravityAirMover %f %f", &v[0], &v[1]) != 2 || !graphics::allFinite(v, 2)) {
    ErrorLog::printError("GravityAirMover::buildFromString(%s): Malformatted string found, ignoring.\n",
                         text.c_str());
    return;
  }
  mGravity = v[0];
  mMaxSpeed = v[1];
}
