#include "vm/CodePlan.h"
#include "vm/Opcode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The range of values found once for a conditional jump on a difference
// answers as the jump itself does, for every test, both outcomes and
// constants and values at the ends of the integers, where the difference
// wraps.
TEST(CodePlanTest, ATakenRangeAnswersAsTheJumpOnTheDifference) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const uint8_t tests[] = {OPCODE_IFEQ, OPCODE_IFNE, OPCODE_IFLT, OPCODE_IFLE, OPCODE_IFGT, OPCODE_IFGE};
  const int32_t constants[] = {0, 1, 2, -1, -20, 1000, kMin, kMin + 1, kMax, kMax - 1};
  for (const uint8_t test : tests) {
    for (const bool whether : {false, true}) {
      for (const int32_t constant : constants) {
        const codeplan::TakenRange taken = codeplan::takenRange(test, whether, constant);
        for (const int32_t near : constants) {
          for (int32_t step = -2; step <= 2; ++step) {
            const int32_t value = iceop::add(near, step);
            const bool jumps = codeplan::jumpTaken(test, iceop::sub(value, constant));
            EXPECT_EQ(jumps == whether, taken.holds(value))
                << "opcode " << int{test} << " on jump " << whether << " constant " << constant << " value " << value;
          }
        }
      }
    }
  }
}

}  // namespace
