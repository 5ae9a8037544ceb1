/*
 * Exercises the virtual machine's built-in functions, called by number, through the same operand
 * stack that byte code uses. The fixture's helpers push the arguments, run the built-in and pop
 * its result, checking that exactly one value is left. The tests go from strings and conversions
 * to angles, powers, ranges and random numbers. They end with refused calls and with how string
 * arguments are released from the heap. Expected values sit mostly in tables, so a new case is
 * usually one more row.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "util/Random.h"
#include "vm/PoolManager.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmBuiltins.h"
#include "vm/VmHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using B = VmBuiltins;

// NaN compares unequal even to itself, so tests expecting it as a result use std::isnan, not
// EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// GoogleTest builds a new fixture for each test, so stack and heap start empty. The depth checks
// rely on that: a value left behind by one call makes the next call's check fail.
class VmBuiltinsTest : public ::testing::Test {
protected:
  // Pushes the arguments (the first ends on top) and calls the built-in.
  void call(int32_t number, const std::vector<VmData>& arguments) {
    // Pushing in reverse puts the first argument on top: {s("abc"), i(2)} pushes 2, then "abc".
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) ops().push(*it);
    VmBuiltins::callBuiltin(vm, number);
  }
  std::string callString(int32_t number, const std::vector<VmData>& arguments) {
    call(number, arguments);
    // A depth of 1 shows that the arguments were consumed and a single result was pushed; it holds
    // only if the stack was empty before the call.
    EXPECT_EQ(1, ops().depth());
    return ops().popString();
  }
  int32_t callInt(int32_t number, const std::vector<VmData>& arguments) {
    call(number, arguments);
    EXPECT_EQ(1, ops().depth());
    return ops().popInt();
  }
  float callFloat(int32_t number, const std::vector<VmData>& arguments) {
    call(number, arguments);
    EXPECT_EQ(1, ops().depth());
    return ops().popFloat();
  }
  // The power built-ins take the base below the exponent.
  float power(int32_t number, float base, const VmData& exponent) {
    ops().pushFloat(base);
    ops().push(exponent);
    VmBuiltins::callBuiltin(vm, number);
    EXPECT_EQ(1, ops().depth());
    return ops().popFloat();
  }
  // Strings are built with the fixture's machine, which is why the tables that use them live
  // inside the test bodies.
  VmData s(const char* text) { return VmData(vm, text); }
  StackOps& ops() { return vm.getStackOps(); }

  VirtualMachine vm;
};

VmData i(int32_t value) { return VmData(value); }
VmData f(float value) { return VmData(value); }

}  // namespace

TEST_F(VmBuiltinsTest, StringFunctions) {
  // Counts below zero give LEFT and RIGHT the whole string, but give MID3 an empty one. Positions
  // are one-based and raised to 1 first, so MID3 from 0 with length 2 still yields "ab", not "a".
  // The smallest int32_t is there because subtracting 1 from it before that step would overflow.
  // CHR keeps the low byte: 321 - 256 = 65 is "A", while 256 becomes a zero byte and gives an
  // empty string.
  struct Case {
    int32_t number;
    std::vector<VmData> arguments;
    const char* result;
  } cases[] = {
      {B::BI_LEFT, {s("abc"), i(2)}, "ab"},
      {B::BI_LEFT, {s("abc"), i(5)}, "abc"},
      {B::BI_LEFT, {s("abc"), i(-1)}, "abc"},
      {B::BI_LEFT, {s("abc"), i(0)}, ""},
      {B::BI_RIGHT, {s("abc"), i(2)}, "bc"},
      {B::BI_RIGHT, {s("abc"), i(9)}, "abc"},
      {B::BI_RIGHT, {s("abc"), i(-4)}, "abc"},
      {B::BI_RIGHT, {s("abc"), i(0)}, ""},
      {B::BI_MID2, {s("abcdef"), i(3)}, "cdef"},
      {B::BI_MID2, {s("abcdef"), i(0)}, "abcdef"},
      {B::BI_MID2, {s("abcdef"), i(1)}, "abcdef"},
      {B::BI_MID2, {s("abcdef"), i(7)}, ""},
      {B::BI_MID2, {s("abcdef"), i(8)}, ""},
      {B::BI_MID2, {s("abcdef"), i(std::numeric_limits<int32_t>::min())}, "abcdef"},
      {B::BI_MID3, {s("abcdef"), i(2), i(3)}, "bcd"},
      {B::BI_MID3, {s("abcdef"), i(5), i(10)}, "ef"},
      {B::BI_MID3, {s("abcdef"), i(0), i(2)}, "ab"},
      {B::BI_MID3, {s("abcdef"), i(9), i(1)}, ""},
      {B::BI_MID3, {s("abcdef"), i(7), i(1)}, ""},
      {B::BI_MID3, {s("abcdef"), i(2), i(-3)}, ""},
      {B::BI_MID3, {s("abcdef"), i(std::numeric_limits<int32_t>::min()), i(2)}, "ab"},
      {B::BI_CHR, {i(321)}, "A"},
      {B::BI_CHR, {i(256)}, ""},
      {B::BI_STR, {f(1.5f)}, "1.5"},
      {B::BI_STR, {f(1234567.0f)}, "1.23457e+06"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, callString(c.number, c.arguments)) << c.number;
}

TEST_F(VmBuiltinsTest, StringMeasures) {
  // INSTR returns a one-based position, with 0 for no match. In "banana", "an" stands at 2 and 4,
  // so a search from 3 finds 4 and one from 5 finds nothing. A start of 0 works like 1, yet -1
  // finds nothing. An empty search text matches at the start position itself. ASC reads a signed
  // char: 0xC8 is 200, and 200 - 256 = -56. The escape ends before the x, which is no hex digit.
  struct Case {
    int32_t number;
    std::vector<VmData> arguments;
    int32_t result;
  } cases[] = {
      {B::BI_LEN, {s("")}, 0},
      {B::BI_LEN, {s("abcdef")}, 6},
      {B::BI_INSTR, {s("banana"), s("an"), i(0)}, 2},
      {B::BI_INSTR, {s("banana"), s("an"), i(2)}, 2},
      {B::BI_INSTR, {s("banana"), s("an"), i(3)}, 4},
      {B::BI_INSTR, {s("banana"), s("an"), i(5)}, 0},
      {B::BI_INSTR, {s("banana"), s("an"), i(6)}, 0},
      {B::BI_INSTR, {s("banana"), s("an"), i(-1)}, 0},
      {B::BI_INSTR, {s("banana"), s("x"), i(1)}, 0},
      {B::BI_INSTR, {s("banana"), s(""), i(0)}, 1},
      {B::BI_INSTR, {s("banana"), s(""), i(3)}, 3},
      {B::BI_ASC, {s("\xC8x")}, -56},
      {B::BI_ASC, {s("A")}, 65},
      {B::BI_ASC, {s("")}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, callInt(c.number, c.arguments)) << c.number;
}

TEST_F(VmBuiltinsTest, Conversions) {
  EXPECT_EQ(3.5f, callFloat(B::BI_VAL, {s("  3.5abc")}));
  EXPECT_EQ(0.0f, callFloat(B::BI_VAL, {s("abc")}));
  // INT cuts toward zero, so -2.7 gives -2 and not -3. NaN and 3e9 don't fit an int32_t, and a
  // plain C++ cast of them is undefined; the built-in has to give the smallest int32_t for both.
  // The last row reaches the same number as an ordinary, exactly representable value.
  struct IntCase {
    float value;
    int32_t result;
  } ints[] = {{-2.7f, -2}, {2.7f, 2}, {kNaN, std::numeric_limits<int32_t>::min()},
              {3e9f, std::numeric_limits<int32_t>::min()}, {-2147483648.0f, std::numeric_limits<int32_t>::min()}};
  for (const IntCase& c : ints) EXPECT_EQ(c.result, callInt(B::BI_INT, {f(c.value)})) << c.value;
  // The fraction keeps the sign of its argument. Infinity must give 0, although subtracting its
  // whole part from it would give NaN. The finite inputs are exact in binary, so EXPECT_EQ needs
  // no tolerance.
  struct FracCase {
    float value;
    float result;
  } fracs[] = {{2.75f, 0.75f}, {-2.75f, -0.75f}, {3.0f, 0.0f}, {kInf, 0.0f}};
  for (const FracCase& c : fracs) EXPECT_EQ(c.result, callFloat(B::BI_FRAC, {f(c.value)})) << c.value;
}

TEST_F(VmBuiltinsTest, AnglesAreInDegrees) {
  EXPECT_EQ(1.0f, callFloat(B::BI_SIN, {f(90.0f)}));
  EXPECT_NEAR(0.5f, callFloat(B::BI_COS, {f(60.0f)}), 1e-6f);
  EXPECT_NEAR(1.0f, callFloat(B::BI_TAN, {f(45.0f)}), 1e-6f);
  EXPECT_NEAR(45.0f, callFloat(B::BI_ATN, {f(1.0f)}), 1e-5f);
  // Arguments are x, then y, and the result runs from -90 through 0 to 180 in the axis rows, with
  // y's sign deciding the half. The row with both parts at 0.00001 in size expects 0, not the -45
  // its direction would give: so short a vector counts as having no direction.
  struct Case {
    float x;
    float y;
    float degrees;
  } cases[] = {
      {1.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 90.0f},          {-1.0f, 0.0f, 180.0f},
      {0.0f, -1.0f, -90.0f}, {1.0f, -1.0f, -45.0f},        {0.00001f, -0.00001f, 0.0f},
      {-1.0f, 1.0f, 135.0f}, {-1.0f, -1.0f, -135.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.degrees, callFloat(B::BI_ANGLE, {f(c.x), f(c.y)}), 1e-4f) << c.x << ", " << c.y;
  }
  EXPECT_EQ(180.0f, VmBuiltins::angle(-1.0f, 0.0f));
}

TEST_F(VmBuiltinsTest, PowersUseRepeatedSquaring) {
  EXPECT_EQ(0.25f, power(B::FLOAT_EXP_INT, 2.0f, i(-2)));
  // Zero to a negative power gives 0 with an integer exponent, but infinity with a float exponent,
  // as the -2.0f row below shows.
  EXPECT_EQ(0.0f, power(B::FLOAT_EXP_INT, 0.0f, i(-1)));
  EXPECT_EQ(1.0f, power(B::FLOAT_EXP_INT, 5.0f, i(0)));
  EXPECT_EQ(1024.0f, power(B::FLOAT_EXP_INT, 2.0f, i(10)));
  EXPECT_EQ(-27.0f, power(B::FLOAT_EXP_POS_INT, -3.0f, i(3)));
  // Exponents of any size come back at once.
  EXPECT_EQ(1.0f, power(B::FLOAT_EXP_INT, 1.0f, i(std::numeric_limits<int32_t>::max())));
  // Halving 2147483647 times underflows to 0, and a loop taking one step per unit of exponent
  // would be far too slow here.
  EXPECT_EQ(0.0f, power(B::FLOAT_EXP_INT, 0.5f, i(std::numeric_limits<int32_t>::max())));
  // The smallest int32_t has no positive counterpart in that type, so its magnitude, 2147483648,
  // can't come from a plain negation.
  EXPECT_EQ(kInf, power(B::FLOAT_EXP_INT, 0.5f, i(std::numeric_limits<int32_t>::min())));
  // 1e18 lies far outside int32_t but is a whole, even number as a float, so -1 raised to it is 1.
  EXPECT_EQ(1.0f, power(B::FLOAT_EXP_FLOAT, -1.0f, f(1e18f)));

  EXPECT_EQ(1.4142135f, power(B::FLOAT_EXP_FLOAT, 2.0f, f(0.5f)));
  // A negative base works while the float exponent is whole: (-8)^3 = -512. With 0.5 the result is
  // NaN, as checked below.
  EXPECT_EQ(-512.0f, power(B::FLOAT_EXP_FLOAT, -8.0f, f(3.0f)));
  EXPECT_EQ(1.0f, power(B::FLOAT_EXP_FLOAT, 0.0f, f(0.0f)));
  EXPECT_EQ(0.0f, power(B::FLOAT_EXP_FLOAT, 0.0f, f(2.5f)));
  EXPECT_EQ(kInf, power(B::FLOAT_EXP_FLOAT, 0.0f, f(-2.0f)));
  EXPECT_EQ(0.125f, power(B::FLOAT_EXP_FLOAT, 2.0f, f(-3.0f)));
  EXPECT_TRUE(std::isnan(power(B::FLOAT_EXP_FLOAT, -8.0f, f(0.5f))));
  EXPECT_TRUE(std::isnan(power(B::FLOAT_EXP_FLOAT, 2.0f, f(kNaN))));
}

// Only damaged byte code makes these calls: they raise a VM error (which
// ends the run) and push nothing; no assertion fires.
TEST_F(VmBuiltinsTest, PositivePowerRefusesOtherExponents) {
  qvtest::AssertRecorder asserts;
  for (int32_t exponent : {0, -2}) {
    ops().pushFloat(2.0f);
    ops().pushInt(exponent);
    EXPECT_THROW(VmBuiltins::callBuiltin(vm, B::FLOAT_EXP_POS_INT), VmInternalError) << exponent;
    // Both operands are gone although the call threw, so the next exponent starts on an empty
    // stack.
    EXPECT_EQ(0, ops().depth());
  }
  EXPECT_EQ(0u, asserts.count());
}

TEST_F(VmBuiltinsTest, MagnitudesClampAndWrap) {
  EXPECT_EQ(2.5f, callFloat(B::BI_ABS, {f(-2.5f)}));
  EXPECT_EQ(3.0f, callFloat(B::BI_SQRT, {f(9.0f)}));
  EXPECT_EQ(0.0f, callFloat(B::BI_SQRT, {f(-4.0f)}));
  EXPECT_TRUE(std::isnan(callFloat(B::BI_SQRT, {f(kNaN)})));
  // Bounds may come in either order. WRAP leaves a value that equals a bound alone, and whole
  // turns end on the bound they reach first: 720 comes down to 360, while -360 comes up to 0.
  // Likewise -3600010 + 10001 * 360 = 350. An empty range gives its single value, and a NaN clamps
  // to the lower bound.
  struct Case {
    int32_t number;
    float v;
    float a;
    float b;
    float result;
  } cases[] = {
      {B::BI_CLAMP, 5, 10, 0, 5},      {B::BI_CLAMP, -3, 0, 10, 0},   {B::BI_CLAMP, 12, 10, 0, 10},
      {B::BI_CLAMP, kNaN, 0, 10, 0},   {B::BI_WRAP, 370, 0, 360, 10}, {B::BI_WRAP, -90, 0, 360, 270},
      {B::BI_WRAP, 360, 0, 360, 360},  {B::BI_WRAP, 720, 0, 360, 360}, {B::BI_WRAP, 5, 3, 3, 3},
      {B::BI_WRAP, 0, 360, 0, 0},      {B::BI_WRAP, -360, 0, 360, 0}, {B::BI_WRAP, 3600000, 0, 360, 360},
      {B::BI_WRAP, -3600010, 0, 360, 350},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, callFloat(c.number, {f(c.v), f(c.a), f(c.b)})) << c.number << " " << c.v;
  }
  // Values out of reach of the range end at once, whatever they give.
  for (float far : {1e30f, -1e30f, kInf, -kInf, kNaN}) {
    // In float arithmetic 1e30 - 0.001 is 1e30 again, so wrapping by repeated subtraction would
    // never finish. Returning at all, with one value on the stack, is what counts.
    callFloat(B::BI_WRAP, {f(far), f(0.0f), f(0.001f)});
  }
}

TEST_F(VmBuiltinsTest, RandomNumbersStayBelowTheirBound) {
  // The generator is a shared singleton, so it is seeded before its exact sequence is compared.
  Random::getInstance()->setSeed(0);
  EXPECT_EQ(1, Random::getInstance()->next());
  EXPECT_EQ(31415822, Random::getInstance()->next());
  EXPECT_EQ(40519863, Random::getInstance()->next());
  for (int32_t n = 0; n < 200; ++n) EXPECT_EQ(0, callInt(B::BI_RAND, {i(1)}));
  // The two highest states give 1.0: the result still stays below n.
  for (int32_t before : {15854257, 43902838}) {
    // The built-in advances the generator, so the seed is set again before nextFloat() to see the
    // same state. That state gives 1.0, and 1.0 * 10 would be 10, one past the highest allowed
    // result.
    Random::getInstance()->setSeed(before);
    EXPECT_EQ(9, callInt(B::BI_RAND, {i(10)}));
    Random::getInstance()->setSeed(before);
    EXPECT_EQ(1.0f, Random::getInstance()->nextFloat());
  }
  for (int32_t round = 0; round < 1000; ++round) {
    const int32_t r = callInt(B::BI_RAND, {i(10)});
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 10);
  }
}

TEST_F(VmBuiltinsTest, UnknownNumbersAreRefusedAndPushNothing) {
  qvtest::AssertRecorder asserts;
  // This value stands in for a caller's operand: the depth must still be 1 after the refusals.
  ops().pushInt(5);
  for (int32_t number : {0, 26, 300, -1}) {
    EXPECT_THROW(VmBuiltins::callBuiltin(vm, number), VmInternalError) << number;
  }
  EXPECT_EQ(0u, asserts.count());
  EXPECT_EQ(1, ops().depth());
}

// The string built-ins read their strings where they lie in the heap. A
// string the stack alone holds is still given back before the result is
// made, as when its text was copied out: in a heap with no room but the
// string's own, the part is made in its place. One held elsewhere keeps
// its text and its count.
TEST_F(VmBuiltinsTest, AStringArgumentIsGivenBackBeforeItsPartIsMade) {
  struct Case {
    int32_t number;
    std::vector<VmData> integers;
    const char* result;
  } cases[] = {
      {B::BI_LEFT, {i(3)}, "abc"},
      {B::BI_RIGHT, {i(2)}, "op"},
      {B::BI_MID2, {i(12)}, "lmnop"},
      {B::BI_MID3, {i(2), i(3)}, "bcd"},
      {B::BI_LEFT, {i(99)}, "abcdefghijklmnop"},
  };
  const PoolManager& pool = vm.getHeap().getPool();
  for (const Case& c : cases) {
    // Same layout as call() makes: integers first, so that the string ends on top.
    for (auto it = c.integers.rbegin(); it != c.integers.rend(); ++it) ops().push(*it);
    ops().pushString("abcdefghijklmnop");  // three items
    {
      // The array takes whatever the pool has left, so the result can only use the items the
      // argument string gives back. The inner block frees the filler before the pool is checked
      // for being empty.
      const VmData filler(vm, VMARRAY, pool.getSize() - pool.getUsed());
      ASSERT_EQ(pool.getSize(), pool.getUsed());
      VmBuiltins::callBuiltin(vm, c.number);
      ASSERT_EQ(1, ops().depth()) << c.number;
    }
    EXPECT_EQ(c.result, ops().popString()) << c.number;
    EXPECT_EQ(0, pool.getUsed()) << c.number;

    // A second owner now holds the text, so the built-in must not reuse or change it. The count
    // has to return to 1, for this variable alone.
    const VmData kept = s("abcdefghijklmnop");
    for (auto it = c.integers.rbegin(); it != c.integers.rend(); ++it) ops().push(*it);
    ops().push(kept);
    // The operands are already on the stack, hence the empty argument list.
    EXPECT_EQ(c.result, callString(c.number, {})) << c.number;
    EXPECT_EQ(1, pool.countOf(kept.getReference())) << c.number;
    EXPECT_STREQ("abcdefghijklmnop", kept.c_str()) << c.number;
  }
}

// Arguments a built-in cannot read where they lie take the pops' own
// paths: a null string reads as the empty one (and is logged), a value of
// another type in place of a string or a count is refused.
TEST_F(VmBuiltinsTest, StringArgumentsOfOtherTypesAreTakenAsThePopsTakeThem) {
  {
    qvtest::LogCapture log("e");
    EXPECT_EQ("", callString(B::BI_LEFT, {VmData(), i(2)}));
    // The null search text counts as empty, so the match is at position 1.
    EXPECT_EQ(1, callInt(B::BI_INSTR, {s("banana"), VmData(), i(0)}));
    EXPECT_TRUE(log.contains("StackOps::popString(): stack top is NULL"));
  }
  // No conversion takes place: even 2.0f is refused as a length.
  struct Case {
    int32_t number;
    std::vector<VmData> arguments;
  } cases[] = {
      {B::BI_LEN, {i(4)}},
      {B::BI_MID3, {s("abc"), i(1), f(2.0f)}},
      {B::BI_RIGHT, {s("abc"), s("x")}},
      {B::BI_INSTR, {s("banana"), i(1), i(0)}},
      {B::BI_ASC, {f(1.0f)}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(call(c.number, c.arguments), VmInvalidType) << c.number;
    // A refused call may leave operands unpopped, so the stack is emptied for the next row.
    ops().clear();
  }
}
