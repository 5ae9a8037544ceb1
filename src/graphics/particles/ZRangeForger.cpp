/*
 * Blends particles by height, with the range's ends in either order.
 */
#include "graphics/particles/ZRangeForger.h"

void ZRangeForger::buildFromString(const std::string& text) {
  readFromString(text, "ZRangeForger %f %f (%f %f %f %f) (%f %f %f %f) %f %f", "ZRangeForger");
}

void ZRangeForger::forge(ParticleSystem& system, float) {
  const float low = mStart < mEnd ? mStart : mEnd;
  const float high = mStart < mEnd ? mEnd : mStart;
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    const float z = particles[i].position.z;
    // From 10 down to 0, z = 4 gives -4 / -10 = 0.4; equal ends let no height through.
    if (low < z && z < high) blend(particles[i], (mEnd - z) / (mEnd - mStart));
  }
}
