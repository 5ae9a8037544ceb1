/*
 * Clears a motion snapshot or rounds it to a fixed grid.
 */
#include "world/KinematicsData.h"

#include <cmath>

namespace {
// One step of the yaw-rate grid: 1/16384.
constexpr float kYawQuantum = 0.00006103515625f;
}  // namespace

void KinematicsData::reset() {
  VLinear = math::Vector::ZERO;
  VRotational = 0.0f;
  TickTime = 0.0;
}

void KinematicsData::quantize() {
  Pos.point().quantize();
  VLinear.quantize();
  // Adding 0.5 before the floor rounds to nearest, with ties going up: -2.5 steps become -2.
  VRotational = std::floor(VRotational * math::XyzSet::kQuantum + 0.5f) * kYawQuantum;
}
