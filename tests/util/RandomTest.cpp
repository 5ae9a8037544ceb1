/*
 * Checks a pseudo-random generator whose sequence follows entirely from its seed. The seed is
 * passed in, read from a stored text setting or, when that is empty, taken from the time.
 */
#include "support/ConfigScope.h"
#include "util/Random.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<int32_t> sequence(Random& random, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.next());
  return values;
}

void setSeedSetting(const std::string& text) { util::RegistryMap::lookup("user/rodevedod/world/randomseed").setString(text); }

}  // namespace

TEST(Random, SequencesOfTheGivenSeeds) {
  Random zero(0);
  EXPECT_EQ(sequence(zero, 4), (std::vector<int32_t>{1, 31415822, 40519863, 62952524}));
  Random negative(-5);
  // The values fit state * 31415821 + 1 modulo 10^8 with the sign kept: -5 gives -157079104, which
  // leaves -57079104. A negative seed can thus make nextFloat negative.
  EXPECT_EQ(sequence(negative, 3), (std::vector<int32_t>{-57079104, -14104383, -71643442}));
  EXPECT_LE(negative.nextFloat(), 0.0f);
  Random timeLike(1700000000);  // a multiple of 10^8 starts like seed 0
  EXPECT_EQ(timeLike.next(), 1);
  Random largest(INT32_MAX);  // no intermediate value overflows
  const int32_t first = largest.next();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, Random::kModulus);
  EXPECT_EQ(largest.getRange(), 100000000);
}

TEST(Random, ReseedingRepeatsTheSequence) {
  Random random(12345);
  const std::vector<int32_t> once = sequence(random, 10);
  random.setSeed(12345);
  EXPECT_EQ(sequence(random, 10), once);
}

TEST(Random, NextFloatReachesOneOnlyForTheTwoHighestStates) {
  // Seeds whose next state is 99999997, 99999998 and 99999999.
  Random below(87805676), high(15854257), highest(43902838);
  // Floats just below 1 lie about 6e-8 apart, so 0.99999998 rounds up to 1 while 0.99999997 does
  // not. Code that scales the result to an index has to allow for 1.0.
  EXPECT_LT(below.nextFloat(), 1.0f);
  EXPECT_EQ(high.nextFloat(), 1.0f);
  EXPECT_EQ(highest.nextFloat(), 1.0f);
  Random small(0);
  EXPECT_FLOAT_EQ(small.nextFloat(), 1e-8f);
}

TEST(Random, TheSeedSettingIsReadLikeStrtol) {
  qvtest::ConfigScope config;
  // Numbers too large for 32 bits end at the nearest limit, and text without a leading number
  // gives 0.
  struct Case {
    const char* text;
    int32_t seed;
  } cases[] = {{"42", 42}, {"  42abc", 42}, {"-5", -5}, {"abc", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const Case& c : cases) {
    setSeedSetting(c.text);
    Random fromSetting;
    Random expected(c.seed);
    EXPECT_EQ(fromSetting.next(), expected.next()) << c.text;
  }
}

TEST(Random, WithoutASeedSettingTheTimeSeedsIt) {
  qvtest::ConfigScope config;
  setSeedSetting("");  // empty counts as absent
  Random random;
  const int32_t first = random.next();
  // The time is positive, so the first value is not negative, but only its range can be checked.
  EXPECT_GE(first, 0);
  EXPECT_LT(first, Random::kModulus);
}
