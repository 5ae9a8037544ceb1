#ifndef QV_VM_OPERANDSTACK_H
#define QV_VM_OPERANDSTACK_H

#include "vm/FloatBits.h"
#include "vm/InstructionOps.h"
#include "vm/VmData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The operand stack of one virtual machine: 1024 VmData slots, with the
// typed arithmetic, conversion and comparison operations that the
// instructions call.
//
// Entries are addressed by depth below the top (depth 0 is the top entry).
// Of two operands the one pushed first is the left one; the top entry is the
// right one. A two-operand operation pops the right operand and writes its
// result into the left operand's slot in place; only OCmp pushes a new value.
// Slots above the top are always null: an entry that leaves the stack is
// nulled in its slot at once, which releases any heap reference it held.
//
// Rearranging and general operations report inconsistencies as error lines
// and go on. An operand missing from the stack raises VmUnderflow, one of
// the wrong type VmInvalidType, a zero divisor VmDivideByZero, and a push
// onto a full stack ("Stack: Stack overflow!") VmInternalError; entries that
// the failing operation already popped stay removed.
//
// Integer arithmetic is 32-bit two's complement with wrap-around (done in
// unsigned); shift counts use their low five bits; floats are IEEE single
// precision.
class OperandStack {
public:
  static constexpr int32_t kCapacity = 1024;

  OperandStack();
  OperandStack(const OperandStack&) = delete;
  OperandStack& operator=(const OperandStack&) = delete;
  ~OperandStack();

  void push(const VmData& value);
  // Takes the value's count along; the value is left null.
  void push(VmData&& value);
  // The top entry, changeable in place.
  VmData& top();
  // The top entry, removed.
  VmData pop();
  void drop();
  void dup();
  // Pushes a copy of the entry at depth n (0 duplicates the top).
  void get(int32_t n);

  void swap();
  // The entry at depth n moves to the top; the n entries above it move down.
  // n <= 0 does nothing, 1 swaps.
  void bubble(int32_t n);
  // The top entry moves down to depth n; the n entries below it move up.
  // n <= 0 does nothing, 1 swaps.
  void sink(int32_t n);
  // Drops entries until no more than depth are left.
  void popTo(int32_t depth);
  void clear();

  bool isEmpty() const { return mTop == mStorage; }
  int32_t depth() const { return static_cast<int32_t>(mTop - mStorage); }
  int32_t getDepth() const { return depth(); }
  bool isAllocated() const { return mSlots != nullptr; }

  // The entries from the bottom to the top.
  VmData* begin() { return mStorage; }
  VmData* end() { return mTop; }
  const VmData* begin() const { return mStorage; }
  const VmData* end() const { return mTop; }

  // Typed operations (instruction in brackets where its name differs).
  void IAdd();
  void ISub();
  void IMult();  // IMUL
  void IDiv();
  void IRem();
  void INeg();
  void FAdd();
  void FSub();
  void FMult();  // FMUL
  void FDiv();
  void FNeg();
  void IShl();
  void IShr();
  void UIShr();  // IUSHR
  void IAnd();
  void IOr();
  void IXor();
  void INot();
  void I2F();
  void F2I();
  void ICmp();
  void FCmp();
  void OCmp();
  void IsEq();
  void IsNe();
  void IsLt();
  void IsLe();
  void IsGt();
  void IsGe();

private:
  VmData popRaw();
  // Whether no slot is left above the top; whether n are; whether the
  // stack holds n values.
  bool isFull() const { return mTop == mLimit; }
  bool hasRoom(std::ptrdiff_t n) const { return mLimit - mTop >= n; }
  bool holds(std::ptrdiff_t n) const { return mTop - mStorage >= n; }
  // The top entry taken off as it is, its reference with it; the stack must
  // not be empty.
  VmData takeTop() {
    VmData& slot = *--mTop;
    VmData result(VmData::Raw{}, slot.mVMID, slot.mType, slot.mInt);
    slot.mVMID = 0;
    slot.mType = VMUNKNOWN;
    slot.mInt = 0;
    return result;
  }
  // A value without heap reference pushed in place; the stack must have
  // room.
  void pushPlain(const VmData& value) {
    // Neither the slot above the top (null) nor the value holds a count:
    // the value's bits are copied as they are.
    std::memcpy(static_cast<void*>(mTop), static_cast<const void*>(&value), sizeof(VmData));
    ++mTop;
  }
  // Two integers on top: the right one taken off, the left one's slot left
  // for the result. Null, nothing changed, when either is missing or no
  // integer. A number's slot is nulled as it is (detach): it holds no count
  // to release.
  int32_t* intOperands(int32_t& right) {
    if (mTop[-1].mType != VMINT || mTop[-2].mType != VMINT) return nullptr;
    right = mTop[-1].mInt;
    (--mTop)->detach();
    return &mTop[-1].mInt;
  }
  // The operation on the two integers on top, done in place; false,
  // nothing changed, when either is missing or no integer.
  template <typename Operation>
  bool intsInPlace(Operation operation) {
    int32_t right = 0;
    int32_t* left = intOperands(right);
    if (left == nullptr) return false;
    *left = operation(*left, right);
    return true;
  }
  // The instructions' fast actions on two values, left below right, as the
  // plain cases run them on the stack's top and the composed steps on the
  // values they hold: the result in left's slot (its other bits kept, the
  // type an integer for FCMP); false, nothing changed, where a value is of
  // another type or the instruction reports.
  static QV_VM_ALWAYS_INLINE bool integerOf(uint8_t opcode, VmData& left, const VmData& right) {
    return left.mType == VMINT && right.mType == VMINT && integerResult(opcode, left, right);
  }
  // FADD, FSUB, FMUL, FDIV or FCMP.
  static QV_VM_ALWAYS_INLINE bool floatOf(uint8_t opcode, VmData& left, const VmData& right) {
    return left.mType == VMFLOAT && right.mType == VMFLOAT && floatResult(opcode, left, right);
  }
  // The same of values known to be of the operation's type.
  static QV_VM_ALWAYS_INLINE bool integerResult(uint8_t opcode, VmData& left, const VmData& right) {
    return iceop::integerOperation(opcode, left.mInt, right.mInt, left.mInt);
  }
  static QV_VM_ALWAYS_INLINE bool floatResult(uint8_t opcode, VmData& left, const VmData& right) {
    const float a = floatFromBits(left.mInt);
    const float b = floatFromBits(right.mInt);
    if (opcode == instruction::FCMP) {
      left.mType = VMINT;
      left.mInt = iceop::floatCompare(a, b);
      return true;
    }
    float result = 0.0f;
    if (!iceop::floatOperation(opcode, a, b, result)) return false;
    left.mInt = bitsFromFloat(result);
    return true;
  }
  // An instruction's fast action on the two values on top
  // (integerOf, floatOf), done in place: the right one
  // taken off, the result in the left one's slot; false, nothing changed,
  // where the action cannot run.
  bool integersInPlace(uint8_t opcode) {
    if (!integerOf(opcode, mTop[-2], mTop[-1])) return false;
    (--mTop)->detach();
    return true;
  }
  bool floatsInPlace(uint8_t opcode) {
    if (!floatOf(opcode, mTop[-2], mTop[-1])) return false;
    (--mTop)->detach();
    return true;
  }
  // FCMP with the conditional jump after it: the two floats taken off
  // and the sign of their difference given; false, nothing changed,
  // anywhere else.
  bool popFloatComparison(int32_t& sign) {
    if (mTop[-1].mType != VMFLOAT || mTop[-2].mType != VMFLOAT) return false;
    sign = iceop::floatCompare(floatFromBits(mTop[-2].mInt), floatFromBits(mTop[-1].mInt));
    (--mTop)->detach();
    (--mTop)->detach();
    return true;
  }
  // The top value, where it is of that type, changed in place into the
  // result's type and bits; false, nothing changed, anywhere else.
  template <typename Operation>
  bool convertInPlace(VmType from, VmType to, Operation operation) {
    if (mTop[-1].mType != from) return false;
    mTop[-1].mType = to;
    mTop[-1].mInt = operation(mTop[-1].mInt);
    return true;
  }
  // F2I's integer: toward zero; NaN and values outside the 32-bit range
  // give the smallest integer.
  static int32_t floatToInt(float f) {
    constexpr float kLimit = 2147483648.0f;  // 2^31
    return (f >= -kLimit && f < kLimit) ? static_cast<int32_t>(f) : INT32_MIN;
  }
  // An integer taken off the top; false, nothing changed, when the top is
  // missing or no integer.
  bool popInt(int32_t& value) {
    if (mTop[-1].mType != VMINT) return false;
    value = mTop[-1].mInt;
    (--mTop)->detach();
    return true;
  }
  void dropTop();
  VmData& operandTop();
  template <typename Op>
  void intBinary(const char* message, Op op);
  template <typename Op>
  void floatBinary(const char* message, Op op);
  template <typename Op>
  void intUnary(const char* message, Op op);
  template <typename Test>
  void intTest(const char* message, Test test);
  bool needsRotation(int32_t n, const char* emptyLine, const char* tooFarLine);
  static void swapRaw(VmData& a, VmData& b);

  // Null slots below the bottom, never written: an operand missing from
  // the stack reads as null there, so that the in-place operations' type
  // checks also find it missing.
  static constexpr int32_t kGuardSlots = 2;
  // The guards of a stack without storage.
  static VmData* noSlots();

  // The top is the whole of the stack's state: its depth is its distance
  // from the bottom (mStorage), the room left its distance from the limit
  // (the end of the storage).
  VmData* mTop;
  VmData* mStorage;
  VmData* mLimit;
  // The guard slots, then the storage.
  VmData* mSlots;

  // Its fast paths move values without a reference in place.
  friend class Interpreter;
};

#endif
