/*
 * Removes each particle whose z is strictly below the floor, so one exactly at that height stays.
 * A text without a finite number leaves the old floor in place.
 */
#include "graphics/particles/FloorKiller.h"

#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

void FloorKiller::kill(ParticleSystem& system, float) {
  const float floorZ = mFloorZ;
  removeWhere(system, [floorZ](const Particle& particle) { return particle.position.z < floorZ; });
}

void FloorKiller::buildFromString(const std::string& text) {
  float floorZ = 0.0f;
  if (std::sscanf(text.c_str(), "FloorKiller %f ", &floorZ) != 1 || !std::isfinite(floorZ)) {
    ErrorLog::printError("FloorKiller::buildFromString(%s): Error reading string, ignoring.\n", text.c_str());
    return;
  }
  mFloorZ = floorZ;
}
