#include "util/Random.h"

#include <ctime>

namespace {

constexpr int32_t kMultiplier = 31415821;
constexpr int32_t kHalf = 10000;

// p * q mod 10^8 on four-digit halves, so no product leaves 32 bits.
int32_t multiplyModRange(int32_t p, int32_t q) {
  const int32_t p1 = p / kHalf;
  const int32_t p0 = p % kHalf;
  const int32_t q1 = q / kHalf;
  const int32_t q0 = q % kHalf;
  return (((p0 * q1 + p1 * q0) % kHalf) * kHalf + p0 * q0) % Random::kRange;
}

}  // namespace

Random& Random::getInstance() {
  static Random* instance = new Random;
  return *instance;
}

Random::Random() : mState(static_cast<int32_t>(std::time(nullptr))) {}

int32_t Random::next() {
  mState = (multiplyModRange(mState, kMultiplier) + 1) % kRange;
  return mState;
}

float Random::nextFloat() {
  constexpr float kScale = 1e-8f;
  return static_cast<float>(next()) * kScale;
}
