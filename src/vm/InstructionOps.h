#ifndef QV_VM_INSTRUCTIONOPS_H
#define QV_VM_INSTRUCTIONOPS_H

#include "vm/InstructionSet.h"
#include "vm/VmInline.h"

#include <cstdint>

// What the arithmetic instructions compute, each operation written once:
// the plain loop, the operand stack's checked forms and every step of the
// plan that runs an instruction's arithmetic call these. Each is a
// stateless function object, so that a template taking it inlines it.
//
// Integers wrap round on overflow (two's complement, computed unsigned so
// that no overflow is undefined). A quotient or remainder by 0 reports,
// and one by -1 is the single case that can overflow: the checked forms
// take both (divisionIsPlain is false for them). A float division by zero
// reports; everything else of floats is IEEE single precision.
namespace iceop {

inline constexpr const char* kIntegerDivideByZero = "Integer divide by zero";
inline constexpr const char* kFloatDivideByZero = "Floating point divide by zero";

constexpr uint32_t bits(int32_t value) { return static_cast<uint32_t>(value); }
constexpr int32_t wrap(uint32_t value) { return static_cast<int32_t>(value); }

// IADD, ISUB (and ICMP, the difference), IMUL, INEG.
inline constexpr struct Add {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return wrap(bits(a) + bits(b)); }
} add;
inline constexpr struct Sub {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return wrap(bits(a) - bits(b)); }
} sub;
inline constexpr struct Mul {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return wrap(bits(a) * bits(b)); }
} mul;
inline constexpr struct Neg {
  constexpr int32_t operator()(int32_t a) const { return wrap(0u - bits(a)); }
} neg;
// a + b or a - b as a sign of 1 or -1 picks: an IADD or ISUB a step
// chose when the code was planned.
constexpr int32_t addSigned(int32_t a, int32_t sign, int32_t b) { return wrap(bits(a) + bits(sign) * bits(b)); }

// IDIV and IREM where divisionIsPlain(divisor).
constexpr bool divisionIsPlain(int32_t divisor) { return divisor != 0 && divisor != -1; }
inline constexpr struct Quotient {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return a / b; }
} quotient;
inline constexpr struct Remainder {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return a % b; }
} remainder;
// The same by any divisor but 0: by -1 the quotient is the negation (the
// one that does not fit wraps round to itself) and the remainder 0.
constexpr int32_t quotientOfAny(int32_t a, int32_t b) { return b == -1 ? neg(a) : quotient(a, b); }
constexpr int32_t remainderOfAny(int32_t a, int32_t b) { return b == -1 ? 0 : remainder(a, b); }

// ISHL, ISHR (the sign copied), IUSHR: the count taken modulo 32.
constexpr int32_t shiftCount(int32_t count) { return count & 31; }
inline constexpr struct ShiftLeft {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return wrap(bits(a) << shiftCount(b)); }
} shiftLeft;
inline constexpr struct ShiftRight {
  // Copies the sign bit without relying on how >> treats negative values.
  constexpr int32_t operator()(int32_t a, int32_t b) const {
    return a < 0 ? ~wrap(~bits(a) >> shiftCount(b)) : wrap(bits(a) >> shiftCount(b));
  }
} shiftRight;
inline constexpr struct ShiftRightUnsigned {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return wrap(bits(a) >> shiftCount(b)); }
} shiftRightUnsigned;
inline constexpr struct And {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return a & b; }
} bitAnd;
inline constexpr struct Or {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return a | b; }
} bitOr;
inline constexpr struct Xor {
  constexpr int32_t operator()(int32_t a, int32_t b) const { return a ^ b; }
} bitXor;
inline constexpr struct Not {
  constexpr int32_t operator()(int32_t a) const { return ~a; }
} bitNot;

// FADD, FSUB, FMUL, FDIV; reports(divisor) says where the instruction
// reports instead of computing.
inline constexpr struct FloatAdd {
  static constexpr bool reports(float) { return false; }
  constexpr float operator()(float a, float b) const { return a + b; }
} floatAdd;
inline constexpr struct FloatSub {
  static constexpr bool reports(float) { return false; }
  constexpr float operator()(float a, float b) const { return a - b; }
} floatSub;
inline constexpr struct FloatMul {
  static constexpr bool reports(float) { return false; }
  constexpr float operator()(float a, float b) const { return a * b; }
} floatMul;
inline constexpr struct FloatDiv {
  static constexpr bool reports(float divisor) { return divisor == 0.0f; }
  constexpr float operator()(float a, float b) const { return a / b; }
} floatDiv;
// FCMP: the sign of the difference. For finite floats the rounded
// difference is zero only when they are equal and keeps the sign of the
// exact one; NaN (also inf - inf) gives 1.
inline constexpr struct FloatCompare {
  constexpr int32_t operator()(float a, float b) const {
    const float difference = a - b;
    return difference < 0.0f ? -1 : (difference == 0.0f ? 0 : 1);
  }
} floatCompare;
// FNEG on a float's bits: the sign bit turned.
inline constexpr struct FloatNegBits {
  constexpr int32_t operator()(int32_t value) const { return wrap(bits(value) ^ 0x80000000u); }
} floatNegBits;

// The integer instruction opcode, of a and b, where the operation is one
// of IADD, ISUB, ICMP, IMUL, IDIV, IREM with a plain divisor; false,
// result unset, for any other (the instruction's checked form runs it).
QV_VM_ALWAYS_INLINE bool integerOperation(uint8_t opcode, int32_t a, int32_t b, int32_t& result) {
  switch (opcode) {
    case instruction::IADD: result = add(a, b); return true;
    case instruction::ISUB:
    case instruction::ICMP: result = sub(a, b); return true;
    case instruction::IMUL: result = mul(a, b); return true;
    case instruction::IREM:
      if (!divisionIsPlain(b)) return false;
      result = remainder(a, b);
      return true;
    case instruction::IDIV:
      if (!divisionIsPlain(b)) return false;
      result = quotient(a, b);
      return true;
    default: return false;
  }
}

// FADD, FSUB, FMUL or FDIV (any other opcode taken as FDIV) of two
// floats; false where the instruction reports.
QV_VM_ALWAYS_INLINE bool floatOperation(uint8_t opcode, float a, float b, float& result) {
  switch (opcode) {
    case instruction::FADD: result = floatAdd(a, b); return true;
    case instruction::FSUB: result = floatSub(a, b); return true;
    case instruction::FMUL: result = floatMul(a, b); return true;
    default:
      if (floatDiv.reports(b)) return false;
      result = floatDiv(a, b);
      return true;
  }
}

}  // namespace iceop

#endif
