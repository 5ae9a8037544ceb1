/*
 * Drops particles by age or height through the base class's removeWhere, and reads the age limit
 * from text.
 */
#include "graphics/particles/TimeKiller.h"

#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

void TimeKiller::kill(ParticleSystem& system, float now) {
  const float lifetime = mLifetime;
  removeWhere(system, [now, lifetime](const Particle& particle) {
    return now - particle.birthTime > lifetime || particle.position.z < 0.0f;
  });
}

void TimeKiller::buildFromString(const std::string& text) {
  float lifetime = 0.0f;
  // %f also reads nan, which no age exceeds, so age would never remove a particle.
  if (std::sscanf(text.c_str(), "TimeKiller %f", &lifetime) != 1 || !std::isfinite(lifetime)) {
    ErrorLog::printError("TimeKiller::buildFromString(%s): Invalid string specified.\n", text.c_str());
    return;
  }
  mLifetime = lifetime;
}
