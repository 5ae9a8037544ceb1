#ifndef QV_UTIL_RANDOM_H
#define QV_UTIL_RANDOM_H

#include <cstdint>

// The program-wide pseudo-random generator: a decimal linear congruential
// generator whose whole sequence follows from one seed, so a run can be
// repeated. State x becomes (x * 31415821 + 1) mod 100000000.
class Random {
public:
  static constexpr int32_t kRange = 100000000;

  static Random& getInstance();

  // Advances the state and returns it.
  int32_t next();
  // next() scaled into [0, 1) (as single precision, 1.0 for the two
  // highest states).
  float nextFloat();
  void setSeed(int32_t seed) { mState = seed; }
  int32_t getRange() const { return kRange; }

private:
  Random();

  int32_t mState;
};

#endif
