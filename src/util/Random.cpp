#include "util/Random.h"

#include "util/RegistryMap.h"

#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

const char kSeedKey[] = "user/rodevedod/world/randomseed";
constexpr int32_t kMultiplier = 31415821;
constexpr int32_t kHalf = 10000;  // the four-digit halves of the factors
constexpr float kScale = 1e-8f;

// p * q mod 10^8 without leaving 32 bits, through four-digit halves. Signed
// division truncates toward zero, so remainders keep the dividend's sign.
int32_t multiply(int32_t p, int32_t q) {
  const int32_t p1 = p / kHalf, p0 = p % kHalf;
  const int32_t q1 = q / kHalf, q0 = q % kHalf;
  return (((p0 * q1 + p1 * q0) % kHalf) * kHalf + p0 * q0) % Random::kModulus;
}

// The seed text as strtol reads it, saturated to the 32-bit state.
int32_t seedFromText(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

Random* Random::getInstance() {
  static Random* const instance = new Random;
  return instance;
}

Random::Random() {
  util::RegEntry& seed = util::RegistryMap::lookup(kSeedKey);
  if (seed.exists()) {
    mState = seedFromText(seed.getString());
  } else {
    // The time of day, kept non-negative past 2038; the first step reduces it.
    mState = static_cast<int32_t>(static_cast<uint64_t>(std::time(nullptr)) & INT32_MAX);
  }
}

int32_t Random::next() {
  mState = (multiply(mState, kMultiplier) + 1) % kModulus;
  return mState;
}

// The product is formed exactly and rounded once to single precision, so
// only the states 99999998 and 99999999 reach 1.0.
float Random::nextFloat() { return static_cast<float>(static_cast<double>(next()) * static_cast<double>(kScale)); }
