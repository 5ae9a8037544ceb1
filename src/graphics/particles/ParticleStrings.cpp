/*
 * Filters parsed numbers before particle components use them.
 */
#include "graphics/particles/ParticleStrings.h"

#include "graphics/particles/ParticleSystem.h"

#include <cmath>

namespace graphics {

int finitePrefix(const float* values, int read) {
  // A negative read count, as sscanf gives for empty input, skips the loop and yields 0.
  int finite = 0;
  while (finite < read && std::isfinite(values[finite])) ++finite;
  return finite;
}

bool allFinite(const float* values, int count) { return finitePrefix(values, count) == count; }

bool isParticleCount(double count) { return count >= 0.0 && count <= ParticleSystem::kMaxParticles; }

}  // namespace graphics
