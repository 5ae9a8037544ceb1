/*
 * Tests the operand stack on its own, without running bytecode: operands are pushed, one operation
 * is applied, and the stack is read back. Arithmetic is checked at the edges where plain C++ would
 * overflow or be undefined. Failures come in two forms that callers must tell apart: operations
 * raise a VM exception and may already have consumed operands, while refused rearrangements only
 * log a line and leave the stack as it was. The last tests follow references, which keep heap
 * blocks alive while a stack entry holds them.
 */
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

using Operation = void (OperandStack::*)();

// Lists the entries from bottom to top, so the last number is the top of the stack.
std::vector<int32_t> payloads(const OperandStack& stack) {
  std::vector<int32_t> result;
  for (const VmData* it = stack.begin(); it != stack.end(); ++it) result.push_back(it->getPayload());
  return result;
}

void pushInts(OperandStack& stack, std::initializer_list<int32_t> values) {
  for (int32_t v : values) stack.push(VmData(v));
}

// Runs the operation and answers the message of the VM exception it raised.
template <typename Exception>
std::string raised(OperandStack& stack, Operation op) {
  // An exception of another type is not caught here and fails the test. If none comes, the text
  // returned cannot pass mentions().
  try {
    (stack.*op)();
  } catch (const Exception& error) {
    return error.getMessage();
  }
  return "nothing raised";
}

// The message has to begin with the source file, and the quotes around the text keep a longer
// message with the same beginning from matching.
bool mentions(const std::string& message, const std::string& text) {
  return message.find("File: OperandStack") == 0 && message.find("'" + text + "'") != std::string::npos;
}

}  // namespace

TEST(OperandStackArithmetic, IntegerOperationsWrapAndTruncate) {
  // Results are those of 32-bit two's complement. 65536 * 65536 is 2^32, whose low 32 bits are 0,
  // and the largest integer times 2 is 2^32 - 2, read as -2. Shift counts use their low five bits,
  // so 33 shifts by 1 and 35 by 3. UIShr treats -8 as 4294967288 and halves it to 2147483644. The
  // smallest integer divided by -1 has no 32-bit quotient and must wrap to itself with remainder
  // 0.
  struct Case {
    const char* name;
    Operation op;
    int32_t left;
    int32_t right;
    int32_t result;
  } cases[] = {
      {"IAdd wraps", &OperandStack::IAdd, kMax, 1, kMin},
      {"ISub wraps", &OperandStack::ISub, kMin, 1, kMax},
      {"IMult keeps the low bits", &OperandStack::IMult, 65536, 65536, 0},
      {"IMult wraps", &OperandStack::IMult, kMax, 2, -2},
      {"IDiv truncates", &OperandStack::IDiv, -7, 2, -3},
      {"IRem takes the left sign", &OperandStack::IRem, -7, 2, -1},
      {"IDiv smallest by -1", &OperandStack::IDiv, kMin, -1, kMin},
      {"IRem smallest by -1", &OperandStack::IRem, kMin, -1, 0},
      {"IShl by low five bits", &OperandStack::IShl, 1, 33, 2},
      {"IShl into the sign", &OperandStack::IShl, 1, 31, kMin},
      {"IShr copies the sign", &OperandStack::IShr, -8, 1, -4},
      {"IShr all the way", &OperandStack::IShr, -1, 31, -1},
      {"IShr positive", &OperandStack::IShr, 64, 35, 8},
      {"UIShr fills zeros", &OperandStack::UIShr, -8, 1, 2147483644},
      {"IAnd", &OperandStack::IAnd, 12, 10, 8},
      {"IOr", &OperandStack::IOr, 12, 10, 14},
      {"IXor", &OperandStack::IXor, 12, 10, 6},
      {"ICmp wraps", &OperandStack::ICmp, kMin, 1, kMax},
      {"ICmp below", &OperandStack::ICmp, 3, 5, -2},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    // The left operand goes in first and lies below the right one, the order that subtraction,
    // division and shifts depend on.
    pushInts(stack, {c.left, c.right});
    (stack.*c.op)();
    ASSERT_EQ(stack.depth(), 1) << c.name;
    EXPECT_TRUE(stack.top().isa(VMINT)) << c.name;
    EXPECT_EQ(stack.top().getPayload(), c.result) << c.name;
  }
}

TEST(OperandStackArithmetic, OneOperandIntegerOperationsAndTests) {
  // The tests compare one integer with zero and replace it with 1 or 0. Negating the smallest
  // integer gives the same integer, as its positive counterpart does not fit.
  struct Case {
    const char* name;
    Operation op;
    int32_t value;
    int32_t result;
  } cases[] = {
      {"INeg smallest", &OperandStack::INeg, kMin, kMin}, {"INeg", &OperandStack::INeg, 5, -5},
      {"INot", &OperandStack::INot, 0, -1},               {"IsEq 0", &OperandStack::IsEq, 0, 1},
      {"IsEq 3", &OperandStack::IsEq, 3, 0},              {"IsNe", &OperandStack::IsNe, 3, 1},
      {"IsLt", &OperandStack::IsLt, -1, 1},               {"IsLt 0", &OperandStack::IsLt, 0, 0},
      {"IsLe", &OperandStack::IsLe, 0, 1},                {"IsGt", &OperandStack::IsGt, 1, 1},
      {"IsGt 0", &OperandStack::IsGt, 0, 0},              {"IsGe", &OperandStack::IsGe, 0, 1},
      {"IsGe -1", &OperandStack::IsGe, -1, 0},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    pushInts(stack, {c.value});
    (stack.*c.op)();
    EXPECT_EQ(stack.top().getPayload(), c.result) << c.name;
  }

  // A wrapped comparison is tested as it stands.
  OperandStack stack;
  // ICmp is a wrapping subtraction, so the smallest integer minus 1 becomes the largest. IsLt then
  // sees a positive number and answers 0, although the left value was the smaller one.
  pushInts(stack, {kMin, 1});
  stack.ICmp();
  stack.IsLt();
  EXPECT_EQ(stack.top().getPayload(), 0);
}

TEST(OperandStackArithmetic, FloatOperationsAndComparisons) {
  struct Case {
    const char* name;
    Operation op;
    float left;
    float right;
    float result;
  } cases[] = {
      {"FAdd", &OperandStack::FAdd, 1.5f, 2.25f, 3.75f},
      {"FSub", &OperandStack::FSub, 1.0f, 3.0f, -2.0f},
      {"FMult", &OperandStack::FMult, 1.5f, -4.0f, -6.0f},
      {"FDiv rounds once", &OperandStack::FDiv, 1.0f, 3.0f, 1.0f / 3.0f},
      {"FDiv by NaN", &OperandStack::FDiv, 1.0f, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    stack.push(VmData(c.left));
    stack.push(VmData(c.right));
    (stack.*c.op)();
    ASSERT_TRUE(stack.top().isa(VMFLOAT)) << c.name;
    const float value = static_cast<float>(stack.top());
    // NaN is unequal even to itself, so an expected NaN needs its own check.
    if (std::isnan(c.result)) {
      EXPECT_TRUE(std::isnan(value)) << c.name;
    } else {
      EXPECT_EQ(value, c.result) << c.name;
    }
  }

  // FCmp answers -1, 0 or 1. A NaN on either side gives 1, and so does infinity against itself,
  // whose difference is NaN. The two zeros are equal, while the tiny 1e-45 still counts as greater
  // than zero.
  struct Compare {
    float left;
    float right;
    int32_t result;
  } compares[] = {{2.0f, 3.0f, -1}, {3.0f, 2.0f, 1},  {1.0f, kNaN, 1},   {kNaN, 1.0f, 1},
                  {kInf, kInf, 1},  {0.0f, -0.0f, 0}, {-kInf, 0.0f, -1}, {1e-45f, 0.0f, 1}};
  for (const Compare& c : compares) {
    OperandStack stack;
    stack.push(VmData(c.left));
    stack.push(VmData(c.right));
    stack.FCmp();
    ASSERT_TRUE(stack.top().isa(VMINT));
    EXPECT_EQ(stack.top().getPayload(), c.result) << c.left << " vs " << c.right;
  }

  OperandStack stack;
  stack.push(VmData(2.5f));
  stack.FNeg();
  EXPECT_EQ(static_cast<float>(stack.top()), -2.5f);
}

TEST(OperandStackArithmetic, ConversionsBetweenIntegersAndFloats) {
  OperandStack stack;
  // 16777217 is 2^24 + 1, one more than a float can hold exactly at this size, so it rounds to
  // 16777216.
  pushInts(stack, {16777217});
  stack.I2F();
  ASSERT_TRUE(stack.top().isa(VMFLOAT));
  EXPECT_EQ(static_cast<float>(stack.top()), 16777216.0f);

  // Fractions are cut towards zero. NaN, infinities and values outside the integer range become
  // the smallest integer, on the positive side too. 2147483520 is the largest float below 2^31 and
  // converts exactly; -2147483648 is in range and happens to equal the value used for failures.
  struct Case {
    float value;
    int32_t result;
  } cases[] = {{-2.7f, -2}, {2.7f, 2}, {3.0e9f, kMin}, {-3.0e9f, kMin}, {kNaN, kMin}, {kInf, kMin},
               {2147483520.0f, 2147483520}, {-2147483648.0f, kMin}};
  for (const Case& c : cases) {
    OperandStack floats;
    floats.push(VmData(c.value));
    floats.F2I();
    ASSERT_TRUE(floats.top().isa(VMINT));
    EXPECT_EQ(floats.top().getPayload(), c.result) << c.value;
  }
}

TEST(OperandStackErrors, DivisionByZeroRaisesAfterTheDivisorIsGone) {
  for (Operation op : {&OperandStack::IDiv, &OperandStack::IRem}) {
    OperandStack stack;
    pushInts(stack, {7, 0});
    EXPECT_TRUE(mentions(raised<VmDivideByZero>(stack, op), "Integer divide by zero"));
    // The zero has been popped when the exception is raised, but the dividend 7 has not.
    EXPECT_EQ(payloads(stack), std::vector<int32_t>{7});
  }
  // Negative zero compares equal to zero, so it is refused as a divisor too.
  for (float zero : {0.0f, -0.0f}) {
    OperandStack stack;
    stack.push(VmData(1.0f));
    stack.push(VmData(zero));
    EXPECT_TRUE(mentions(raised<VmDivideByZero>(stack, &OperandStack::FDiv), "Floating point divide by zero"));
  }
}

TEST(OperandStackErrors, MissingAndMistypedOperands) {
  OperandStack stack;
  pushInts(stack, {1});
  EXPECT_TRUE(mentions(raised<VmUnderflow>(stack, &OperandStack::IAdd), "Stack underflow"));
  // The single operand is consumed before the missing one is noticed, so an underflow does not
  // restore the stack.
  EXPECT_TRUE(stack.isEmpty());

  pushInts(stack, {1});
  stack.push(VmData(2.0f));
  EXPECT_TRUE(mentions(raised<VmInvalidType>(stack, &OperandStack::IAdd), "Incorrect operand types to IAdd"));
  // The float on top is gone and the integer below it remains.
  EXPECT_EQ(stack.depth(), 1);

  struct Case {
    Operation op;
    VmData operand;
    const char* message;
  } cases[] = {
      {&OperandStack::INeg, VmData(1.0f), "Incorrect operand type to INeg"},
      {&OperandStack::FNeg, VmData(1), "Incorrect operand type to FNeg"},
      {&OperandStack::I2F, VmData(1.0f), "Incorrect operand type in I2F"},
      {&OperandStack::F2I, VmData(1), "Incorrect operand type in F2I"},
      {&OperandStack::IsGe, VmData(1.0f), "Incorrect operand type to IsGe"},
      {&OperandStack::FCmp, VmData(1), "Incorrect operand types to FCmp"},
      {&OperandStack::UIShr, VmData(1.0f), "Incorrect operand types to UIShr"},
  };
  for (const Case& c : cases) {
    OperandStack one;
    // Pushed twice so that the two-operand operations fail on the type and not on a missing
    // operand. One-operand operations just leave the second copy alone.
    one.push(c.operand);
    one.push(c.operand);
    EXPECT_TRUE(mentions(raised<VmInvalidType>(one, c.op), c.message)) << c.message;
  }

  qvtest::LogCapture log("e");
  OperandStack empty;
  EXPECT_TRUE(mentions(raised<VmUnderflow>(empty, &OperandStack::IsEq), "Stack underflow"));
  EXPECT_EQ(log.lines().front(), "Stack: Stack underflow in top().");
  EXPECT_THROW(empty.top(), VmUnderflow);
  EXPECT_THROW(empty.pop(), VmUnderflow);
  EXPECT_THROW(empty.drop(), VmUnderflow);
  EXPECT_THROW(empty.INot(), VmUnderflow);
}

TEST(OperandStackObjects, OCmpComparesNullsAndReferences) {
  VirtualMachine vm;
  // OCmp compares references, not contents. Another string with the text "same" differs from this
  // one and answers 1, while a copy of the same reference answers 0.
  const VmData text(vm, "same");
  struct Case {
    const char* name;
    VmData left;
    VmData right;
    int32_t result;
  } cases[] = {
      {"two nulls", VmData(), VmData(), 0},
      {"null and string", VmData(), text, 1},
      {"string and null", text, VmData(), 1},
      {"one string twice", text, VmData(text), 0},
      {"equal texts", text, VmData(vm, "same"), 1},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    stack.push(c.left);
    stack.push(c.right);
    stack.OCmp();
    ASSERT_EQ(stack.depth(), 1) << c.name;
    // The answer is a plain integer that belongs to no machine, even when the operands did.
    EXPECT_EQ(stack.top().getVMID(), 0) << c.name;
    EXPECT_EQ(stack.top().getPayload(), c.result) << c.name;
  }

  // The same block number in another machine's heap is another block.
  VirtualMachine first;
  VirtualMachine second;
  const VmData here(first, VMARRAY, 1);
  const VmData there(second, VMARRAY, 1);
  // Confirms the premise: both fresh heaps hand out the same block number, so only the machine can
  // tell the two arrays apart.
  ASSERT_EQ(here.getPayload(), there.getPayload());
  OperandStack stack;
  stack.push(here);
  stack.push(there);
  stack.OCmp();
  EXPECT_EQ(stack.top().getPayload(), 1);

  for (const VmData& bad : {VmData(0), VmData(VmType(3)), VmData(VmType(VMSTRING))}) {
    OperandStack refused;
    refused.push(VmData());
    refused.push(bad);
    EXPECT_TRUE(mentions(raised<VmInvalidType>(refused, &OperandStack::OCmp), "Incorrect operand types to OCmp"));
    // Both operands are gone after the refusal, including the null that was acceptable.
    EXPECT_TRUE(refused.isEmpty());
  }
}

TEST(OperandStackRearranging, SinkBubbleAndSwap) {
  // Counts are measured down from the top. sink(n) moves the top below the n entries under it,
  // bubble(n) lifts the entry n places down to the top, and get(n) pushes a copy of it. On 1, 2,
  // 3, 4, sink(2) gives 1, 4, 2, 3 and bubble(2) gives 1, 3, 4, 2. With 1 both equal a swap; zero
  // or a negative count changes nothing.
  struct Case {
    const char* name;
    void (*action)(OperandStack&);
    std::vector<int32_t> result;
  } cases[] = {
      {"sink 2", [](OperandStack& s) { s.sink(2); }, {1, 4, 2, 3}},
      {"bubble 2", [](OperandStack& s) { s.bubble(2); }, {1, 3, 4, 2}},
      {"sink 3", [](OperandStack& s) { s.sink(3); }, {4, 1, 2, 3}},
      {"bubble 3", [](OperandStack& s) { s.bubble(3); }, {2, 3, 4, 1}},
      {"swap", [](OperandStack& s) { s.swap(); }, {1, 2, 4, 3}},
      {"sink 1", [](OperandStack& s) { s.sink(1); }, {1, 2, 4, 3}},
      {"bubble 1", [](OperandStack& s) { s.bubble(1); }, {1, 2, 4, 3}},
      {"sink 0", [](OperandStack& s) { s.sink(0); }, {1, 2, 3, 4}},
      {"bubble -1", [](OperandStack& s) { s.bubble(-1); }, {1, 2, 3, 4}},
      {"get 2", [](OperandStack& s) { s.get(2); }, {1, 2, 3, 4, 2}},
      {"dup", [](OperandStack& s) { s.dup(); }, {1, 2, 3, 4, 4}},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    pushInts(stack, {1, 2, 3, 4});
    c.action(stack);
    EXPECT_EQ(payloads(stack), c.result) << c.name;
  }
}

TEST(OperandStackRearranging, MovesPastTheValuesAreRefused) {
  qvtest::LogCapture log("e");
  // The count must be smaller than the depth: with four values, 3 reaches the bottom and 4 is
  // already refused. An empty stack has its own message.
  struct Case {
    void (*action)(OperandStack&);
    int values;
    const char* line;
  } cases[] = {
      {[](OperandStack& s) { s.sink(4); }, 4, "Stack: tried to sink below the bottom of the stack."},
      {[](OperandStack& s) { s.bubble(4); }, 4, "Stack: tried to bubble beyond the end of the stack."},
      {[](OperandStack& s) { s.get(4); }, 4, "Stack: tried to get beyond the end of the stack."},
      {[](OperandStack& s) { s.swap(); }, 1, "Stack: tried to swap less than 2 items."},
      {[](OperandStack& s) { s.sink(2); }, 0, "Stack: Stack pointer error in sink()."},
      {[](OperandStack& s) { s.bubble(2); }, 0, "Stack: Stack pointer error in bubble()."},
      {[](OperandStack& s) { s.get(0); }, 0, "Stack: Stack pointer error in get()."},
  };
  for (const Case& c : cases) {
    OperandStack stack;
    for (int i = 1; i <= c.values; ++i) stack.push(VmData(i));
    const std::vector<int32_t> before = payloads(stack);
    // Cleared for each case, so that the comparison proves exactly one line was logged.
    log.clear();
    c.action(stack);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(payloads(stack), before) << c.line;
  }
}

TEST(OperandStackReferences, EntriesLeavingTheStackReleaseTheirReference) {
  VirtualMachine vm;
  OperandStack stack;
  {
    VmData text(vm, "shared");
    stack.push(text);
    stack.get(0);
    EXPECT_EQ(stack.begin()[0].getReference(), stack.begin()[1].getReference());
    // One reference is held by text and two by the stack entries.
    EXPECT_EQ(vm.getHeap().getPool().getRefCount(text.getReference()), 3);
    stack.push(VmData(vm, "two"));
    stack.push(VmData(vm, "three"));
    stack.sink(3);
    stack.bubble(2);
    // Moving entries about neither adds nor loses a reference.
    EXPECT_EQ(vm.getHeap().getPool().getRefCount(text.getReference()), 3);
    // After sink(3) and bubble(2) the top is again "shared", so this pop moves a reference out of
    // the stack while all three strings stay allocated.
    const VmData popped = stack.pop();
    EXPECT_EQ(stack.depth(), 3);
    EXPECT_EQ(vm.getHeap().getAllocatedSize(), 3);
  }
  // text and popped are out of scope by now, so the stack holds the last references and emptying
  // it must free the three strings.
  stack.popTo(0);
  EXPECT_TRUE(stack.isEmpty());
  EXPECT_EQ(vm.getHeap().getAllocatedSize(), 0);
  // The vacated slot is reset to null; a stale entry there would keep its string alive.
  EXPECT_TRUE(stack.begin()[0].isNull());

  qvtest::LogCapture log("e");
  // A negative depth is only logged, unlike pop() on an empty stack, which throws.
  stack.popTo(-1);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Stack: Stack underflow!"});
}

TEST(OperandStackReferences, AFullStackRefusesThePush) {
  qvtest::LogCapture log("e");
  OperandStack stack;
  EXPECT_TRUE(stack.isAllocated());
  for (int32_t i = 0; i < OperandStack::kCapacity; ++i) stack.push(VmData(i));
  // push and dup both throw when the stack is full, and the depth stays at the capacity.
  EXPECT_THROW(stack.push(VmData(1)), VmInternalError);
  EXPECT_THROW(stack.dup(), VmInternalError);
  EXPECT_EQ(stack.depth(), OperandStack::kCapacity);
  EXPECT_EQ(log.lines().front(), "Stack: Stack overflow!");
  stack.clear();
  EXPECT_EQ(stack.getDepth(), 0);
}
