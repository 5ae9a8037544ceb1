/*
 * Runs the checked form of a virtual machine's stack operations on a fixed block of slots. Values
 * enter through push at mTop and leave through popRaw or dropTop, which null the slot. The
 * arithmetic goes through a few templates that take the right operand off, check both types and
 * overwrite the left slot, while the operations that change the type or compare references do
 * these steps themselves. Rearranging works by exchanging neighbouring slots. The storage never
 * grows or moves, so a reference to an entry stays usable while that entry remains on the stack.
 */
#include "vm/OperandStack.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/FloatBits.h"
#include "vm/InstructionOps.h"

#include <new>

// Raised errors name this source and the line, after the trace stack has
// been written to the log.
#define QV_STACK_THROW(Type, message)            \
  do {                                           \
    ErrorLog::printTraceStack();                 \
    throw Type("OperandStack", __LINE__, (message)); \
  } while (0)

namespace {

const char* const kUnderflow = "Stack underflow";


// Null or a heap reference. Numbers are refused, since their bits could happen to equal a
// reference's payload.
bool isOCmpOperand(const VmData& value) {
  return value.getType() == VMUNKNOWN || value.holdsHeapReference();
}

}  // namespace

OperandStack::OperandStack() : mTop(nullptr), mStorage(nullptr), mLimit(nullptr), mSlots(nullptr) {
  // The nothrow form gives null on failure, so construction still finishes and isAllocated can
  // tell the owner.
  mSlots = new (std::nothrow) VmData[kGuardSlots + kCapacity];
  if (mSlots == nullptr) ErrorLog::printError("util:Stack memory allocation failed (this is a major error).\n");
  // Above the guard slots; without storage every push overflows.
  mStorage = (mSlots != nullptr ? mSlots : noSlots()) + kGuardSlots;
  // With the limit at the bottom, isFull and isEmpty hold together: pushes and pops both raise,
  // and no slot is written.
  mLimit = mSlots != nullptr ? mStorage + kCapacity : mStorage;
  mTop = mStorage;
}

OperandStack::~OperandStack() {
  delete[] mSlots;  // the slots go from the last to the first
  mSlots = nullptr;
  mTop = mStorage;
  mLimit = mStorage;
}

void OperandStack::push(const VmData& value) {
  if (isFull()) {
    ErrorLog::printError("Stack: Stack overflow!\n");
    QV_STACK_THROW(VmInternalError, "Stack overflow");
  }
  // The slot above the top takes the value; the top moves past it.
  *mTop = value;
  ++mTop;
}

void OperandStack::push(VmData&& value) {
  if (isFull()) {
    ErrorLog::printError("Stack: Stack overflow!\n");
    QV_STACK_THROW(VmInternalError, "Stack overflow");
  }
  // The slot above the top is null: the value's bits and count move in.
  mTop->swap(value);
  ++mTop;
}

VmData& OperandStack::top() {
  if (isEmpty()) QV_STACK_THROW(VmUnderflow, kUnderflow);
  return mTop[-1];
}

VmData OperandStack::popRaw() {
  if (isEmpty()) QV_STACK_THROW(VmUnderflow, kUnderflow);
  // The slot's reference moves into the result: no count changes.
  return takeTop();
}

VmData OperandStack::pop() { return popRaw(); }

// The stack must not be empty; drop and popTo test that first.
void OperandStack::dropTop() {
  // Nulled, then what the slot held released, as assigning null does.
  const VmData::Fields old = (--mTop)->detach();
  // Released last, when the entry is already off the stack, so whatever the release sets off meets
  // a consistent stack.
  VmData::releaseFields(old);
}

void OperandStack::drop() {
  if (isEmpty()) QV_STACK_THROW(VmUnderflow, kUnderflow);
  dropTop();
}

// The pushed reference points into the stack itself. That works because push writes the next slot
// and the storage never moves.
void OperandStack::dup() { push(top()); }

void OperandStack::get(int32_t n) {
  if (isEmpty()) {
    ErrorLog::printError("Stack: Stack pointer error in get().\n");
    return;
  }
  // With 3 entries n may be 0 to 2, and 2 copies the bottom one.
  if (n < 0 || n >= depth()) {
    ErrorLog::printError("Stack: tried to get beyond the end of the stack.\n");
    return;
  }
  push(mTop[-1 - n]);
}

// Exchanges the bare fields instead of assigning whole values, so each reference travels with its
// count untouched.
void OperandStack::swapRaw(VmData& a, VmData& b) {
  std::swap(a.mVMID, b.mVMID);
  std::swap(a.mType, b.mType);
  std::swap(a.mInt, b.mInt);
}

void OperandStack::swap() {
  if (isEmpty()) {
    ErrorLog::printError("Stack: Stack pointer error in swap().\n");
    return;
  }
  if (depth() < 2) {
    ErrorLog::printError("Stack: tried to swap less than 2 items.\n");
    return;
  }
  swapRaw(mTop[-1], mTop[-2]);
}

// Whether a rotation by n has to move anything: n <= 0 does nothing and 1
// swaps; an empty stack or a count reaching past the values is reported.
bool OperandStack::needsRotation(int32_t n, const char* emptyLine, const char* tooFarLine) {
  if (n <= 0) return false;
  if (n == 1) {
    // swap makes its own checks and writes its own error lines, so the caller has nothing left to
    // do.
    swap();
    return false;
  }
  if (isEmpty()) {
    ErrorLog::printError("%s", emptyLine);
    return false;
  }
  // Depth n exists only when n + 1 values are there: with 3 entries, 2 is the furthest rotation.
  if (n >= depth()) {
    ErrorLog::printError("%s", tooFarLine);
    return false;
  }
  return true;
}

// The rotations move values between slots without copying them, so no
// reference count changes.
void OperandStack::sink(int32_t n) {
  if (!needsRotation(n, "Stack: Stack pointer error in sink().\n", "Stack: tried to sink below the bottom of the stack.\n")) {
    return;
  }
  // The old top is carried down one slot per step. For a b c (top last) and n = 2: a c b, then c a
  // b.
  for (int32_t i = 1; i <= n; ++i) swapRaw(mTop[-i], mTop[-i - 1]);
}

void OperandStack::bubble(int32_t n) {
  if (!needsRotation(n, "Stack: Stack pointer error in bubble().\n",
                     "Stack: tried to bubble beyond the end of the stack.\n")) {
    return;
  }
  // Starts at the deep entry and carries it up. For a b c (top last) and n = 2: b a c, then b c a.
  for (int32_t i = n + 1; i > 1; --i) swapRaw(mTop[-i], mTop[-i + 1]);
}

void OperandStack::popTo(int32_t depth) {
  while (mTop - mStorage > depth) {
    // Reached with an empty stack only for a negative depth: everything is dropped, then the error
    // is reported. A depth at or above the current one drops nothing.
    if (mTop == mStorage) {
      ErrorLog::printError("Stack: Stack underflow!\n");
      return;
    }
    dropTop();
  }
}

void OperandStack::clear() { popTo(0); }

// The entry an operation overwrites with its result. After popRaw has taken the right operand, a
// missing left one is noticed here.
VmData& OperandStack::operandTop() {
  if (isEmpty()) QV_STACK_THROW(VmUnderflow, kUnderflow);
  return mTop[-1];
}

// The right operand is off the stack before the types are checked, so it stays removed when an
// error is raised, while the left one is still unchanged. Pushing 7 and then 2 calls op(7, 2).
template <typename Op>
void OperandStack::intBinary(const char* message, Op op) {
  const VmData right = popRaw();
  VmData& left = operandTop();
  if (right.mType != VMINT || left.mType != VMINT) QV_STACK_THROW(VmInvalidType, message);
  left.mInt = op(left.mInt, right.mInt);
}

template <typename Op>
void OperandStack::floatBinary(const char* message, Op op) {
  const VmData right = popRaw();
  VmData& left = operandTop();
  if (right.mType != VMFLOAT || left.mType != VMFLOAT) QV_STACK_THROW(VmInvalidType, message);
  // A float lives in mInt as its bit pattern, so both operands are unpacked and the result packed
  // again; the type stays VMFLOAT.
  left.mInt = bitsFromFloat(op(floatFromBits(left.mInt), floatFromBits(right.mInt)));
}

template <typename Op>
void OperandStack::intUnary(const char* message, Op op) {
  VmData& value = operandTop();
  if (value.mType != VMINT) QV_STACK_THROW(VmInvalidType, message);
  value.mInt = op(value.mInt);
}

template <typename Test>
void OperandStack::intTest(const char* message, Test test) {
  // Tested here as well as in operandTop, because the tests write a log line of their own before
  // raising.
  if (isEmpty()) {
    ErrorLog::printError("Stack: Stack underflow in top().\n");
    QV_STACK_THROW(VmUnderflow, kUnderflow);
  }
  // The tested integer is replaced by 1 or 0 in its slot, so the depth stays the same.
  intUnary(message, [test](int32_t v) { return test(v) ? 1 : 0; });
}

void OperandStack::IAdd() {
  intBinary("Incorrect operand types to IAdd", iceop::add);
}

void OperandStack::ISub() {
  intBinary("Incorrect operand types to ISub", iceop::sub);
}

void OperandStack::IMult() {
  intBinary("Incorrect operand types to IMult", iceop::mul);
}

void OperandStack::IDiv() {
  intBinary("Incorrect operand types to IDiv", [](int32_t a, int32_t b) {
    // Raised from inside intBinary: the divisor is already gone and the dividend still in its
    // slot.
    if (b == 0) QV_STACK_THROW(VmDivideByZero, iceop::kIntegerDivideByZero);
    return iceop::quotientOfAny(a, b);
  });
}

void OperandStack::IRem() {
  intBinary("Incorrect operand types to IRem", [](int32_t a, int32_t b) {
    if (b == 0) QV_STACK_THROW(VmDivideByZero, iceop::kIntegerDivideByZero);
    return iceop::remainderOfAny(a, b);
  });
}

void OperandStack::INeg() {
  intUnary("Incorrect operand type to INeg", iceop::neg);
}

void OperandStack::FAdd() {
  floatBinary("Incorrect operand types to FAdd", iceop::floatAdd);
}

void OperandStack::FSub() {
  floatBinary("Incorrect operand types to FSub", iceop::floatSub);
}

void OperandStack::FMult() {
  floatBinary("Incorrect operand types to FMult", iceop::floatMul);
}

void OperandStack::FDiv() {
  floatBinary("Incorrect operand types to FDiv", [](float a, float b) {
    // The divide operation itself decides which divisors are reported, so the test must come
    // before it is applied.
    if (iceop::floatDiv.reports(b)) QV_STACK_THROW(VmDivideByZero, iceop::kFloatDivideByZero);
    return iceop::floatDiv(a, b);
  });
}

void OperandStack::FNeg() {
  VmData& value = operandTop();
  if (value.mType != VMFLOAT) QV_STACK_THROW(VmInvalidType, "Incorrect operand type to FNeg");
  // Works on the stored bits directly, without unpacking them into a float.
  value.mInt = iceop::floatNegBits(value.mInt);
}

void OperandStack::IShl() {
  intBinary("Incorrect operand types to IShl", iceop::shiftLeft);
}

void OperandStack::IShr() {
  intBinary("Incorrect operand types to IShr", iceop::shiftRight);
}

void OperandStack::UIShr() {
  intBinary("Incorrect operand types to UIShr", iceop::shiftRightUnsigned);
}

void OperandStack::IAnd() {
  intBinary("Incorrect operand types to IAnd", iceop::bitAnd);
}

void OperandStack::IOr() {
  intBinary("Incorrect operand types to IOr", iceop::bitOr);
}

void OperandStack::IXor() {
  intBinary("Incorrect operand types to IXor", iceop::bitXor);
}

void OperandStack::INot() {
  intUnary("Incorrect operand type to INot", iceop::bitNot);
}

void OperandStack::I2F() {
  VmData& value = operandTop();
  if (value.mType != VMINT) QV_STACK_THROW(VmInvalidType, "Incorrect operand type in I2F");
  value.mType = VMFLOAT;
  // The integer is read before its slot is overwritten: 1 becomes 0x3F800000. Large values are
  // rounded to what a float can hold, so 16777217 becomes 16777216.
  value.mInt = bitsFromFloat(static_cast<float>(value.mInt));
}

void OperandStack::F2I() {
  VmData& value = operandTop();
  if (value.mType != VMFLOAT) QV_STACK_THROW(VmInvalidType, "Incorrect operand type in F2I");
  value.mType = VMINT;
  // 2.9 gives 2 and -2.9 gives -2. The range test in floatToInt is needed because casting a float
  // that does not fit is undefined in C++.
  value.mInt = floatToInt(floatFromBits(value.mInt));
}

// Leaves the difference itself, not just a sign: 3 against 5 gives -2, which IsLt then turns into
// 1.
void OperandStack::ICmp() {
  intBinary("Incorrect operand types to ICmp", iceop::sub);
}

// Written out instead of using floatBinary, because the result changes the slot's type to an
// integer.
void OperandStack::FCmp() {
  const VmData right = popRaw();
  VmData& left = operandTop();
  if (right.mType != VMFLOAT || left.mType != VMFLOAT) QV_STACK_THROW(VmInvalidType, "Incorrect operand types to FCmp");
  left.mType = VMINT;
  left.mInt = iceop::floatCompare(floatFromBits(left.mInt), floatFromBits(right.mInt));
}

// Both operands are popped, so their references are released when the function ends and not by
// overwriting a slot. Two entries have just gone, so the push of the result always has room.
void OperandStack::OCmp() {
  const VmData right = popRaw();
  const VmData left = popRaw();
  if (!isOCmpOperand(right) || !isOCmpOperand(left)) QV_STACK_THROW(VmInvalidType, "Incorrect operand types to OCmp");
  const bool rightNull = right.mType == VMUNKNOWN;
  const bool leftNull = left.mType == VMUNKNOWN;
  int32_t result;
  if (rightNull || leftNull) {
    // Two nulls count as the same and a null never equals a reference; 0 means the same, so IsEq
    // afterwards gives 1.
    result = rightNull && leftNull ? 0 : 1;
  } else {
    // The same block is the same payload in the same machine's heap.
    result = (left.mVMID == right.mVMID && left.mInt == right.mInt) ? 0 : 1;
  }
  push(VmData(result));
}

void OperandStack::IsEq() {
  intTest("Incorrect operand type to IsEq", [](int32_t v) { return v == 0; });
}

void OperandStack::IsNe() {
  intTest("Incorrect operand type to IsNe", [](int32_t v) { return v != 0; });
}

void OperandStack::IsLt() {
  intTest("Incorrect operand type to IsLt", [](int32_t v) { return v < 0; });
}

void OperandStack::IsLe() {
  intTest("Incorrect operand type to IsLe", [](int32_t v) { return v <= 0; });
}

void OperandStack::IsGt() {
  intTest("Incorrect operand type to IsGt", [](int32_t v) { return v > 0; });
}

void OperandStack::IsGe() {
  intTest("Incorrect operand type to IsGe", [](int32_t v) { return v >= 0; });
}

// Has exactly kGuardSlots entries, so the bottom placed behind them is a valid end pointer and the
// two slots below it can be read. All stacks without storage share them.
VmData* OperandStack::noSlots() {
  // Null for ever: nothing is ever written below a bottom.
  static VmData guards[kGuardSlots];
  return guards;
}
