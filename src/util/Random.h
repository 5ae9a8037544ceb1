#ifndef QV_UTIL_RANDOM_H
#define QV_UTIL_RANDOM_H

#include <cstdint>

// The game's own pseudo-random numbers: a decimal linear congruential
// generator, x = (x * 31415821 + 1) mod 100000000, whose sequence is fixed by
// one seed so that a scenario run can be repeated. The seed comes from the
// setting "user/rodevedod/world/randomseed" when it is set, else from the
// time of day.
class Random {
public:
  static constexpr int32_t kModulus = 100000000;

  // The generator of the process, made on first use and never destroyed.
  static Random* getInstance();

  Random();
  explicit Random(int32_t seed) : mState(seed) {}

  // Advances the state and answers it: 0 to 99999999 for a non-negative
  // seed, not above 0 for a negative one.
  int32_t next();
  // next() * 1e-8, in single precision.
  float nextFloat();
  void setSeed(int32_t seed) { mState = seed; }
  int32_t getRange() const { return kModulus; }

private:
  int32_t mState;
};

#endif
