/*
 * Passes particles inside an age window to blend, weighted by the time left in it.
 */
#include "graphics/particles/TimeForger.h"

void TimeForger::buildFromString(const std::string& text) {
  readFromString(text, "TimeForger %f %f (%f %f %f %f) (%f %f %f %f) %f %f", "TimeForger");
}

void TimeForger::forge(ParticleSystem& system, float now) {
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    const float age = now - particles[i].birthTime;
    // Ages 2 to 6 at age 3 give 3 / 4 = 0.75; equal ends admit no age.
    if (mStart <= age && age < mEnd) blend(particles[i], (mEnd - age) / (mEnd - mStart));
  }
}
