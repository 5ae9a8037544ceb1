/*
 * Shifts particles by their velocity plus a freshly drawn random vector of fixed length, which a
 * valid component string can change.
 */
#include "graphics/particles/JitterMover.h"

#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Centres the C library's values on zero.
constexpr float kHalfRange = 1073741824.0f;

float centredRandom() { return static_cast<float>(std::rand()) - kHalfRange; }

}  // namespace

void JitterMover::move(ParticleSystem& system, float dt) {
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    math::Vector jitter;
    jitter.z = centredRandom();
    jitter.y = centredRandom();
    jitter.x = centredRandom();
    // The three random values only pick a direction; the length set here makes the random shift
    // mJitter * dt long.
    jitter.setLength(mJitter);
    // The jitter goes into the position alone, so it does not build up in the velocity over
    // updates.
    particles[i].position += (particles[i].velocity + jitter) * dt;
  }
}

void JitterMover::buildFromString(const std::string& text) {
  float jitter = 0.0f;
  if (std::sscanf(text.c_str(), "JitterMover %f ", &jitter) != 1 || !std::isfinite(jitter)) {
    ErrorLog::printError("JitterMover::buildFromString(%s): Malformatted string found, ignoring.\n", text.c_str());
    return;
  }
  mJitter = jitter;
}
