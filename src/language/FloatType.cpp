/*
 * Chooses the float instructions for arithmetic, comparison, references, fields and arrays.
 * Operands must already be on the stack as floats, since emitCoerce is the one method here that
 * converts. Callers therefore coerce each operand right after generating it, while it is still on
 * top.
 */
#include "language/FloatType.h"

#include "language/BuiltInProc.h"
#include "language/CodeStream.h"
#include "language/ExponentBuiltins.h"
#include "language/InstructionPrototypes.h"
#include "language/Symbol.h"

FloatType::~FloatType() = default;

// Float absorbs the other numeric type, so Float with Integer is computed as Float.
TypeInfo* FloatType::arithmeticType(TypeInfo* other) { return other && other->isNumeric() ? this : nullptr; }

namespace {
void emit(CodeStream& code, const OpCode0* prototype) { code.append(prototype->make(nullptr, nullptr)); }
}  // namespace

void FloatType::emitCoerce(CodeStream& code, TypeInfo* source) {
  // A null source, or a type that is neither of these, appends nothing and leaves the value as it
  // is.
  if (source && (source->isInteger() || source->isBoolean())) emit(code, OPCODE_I2F);
}

// Leaves a result that is tested against zero, as ForNode does with IFLT and IFGT.
void FloatType::emitCompare(CodeStream& code) { emit(code, OPCODE_FCMP); }
void FloatType::emitStoreRef(CodeStream& code) { emit(code, OPCODE_SETFREF); }
void FloatType::emitLoadRef(CodeStream& code) { emit(code, OPCODE_GETFREF); }
void FloatType::emitStoreField(CodeStream& code, Symbol* field) { code.append(OPCODE_SETFFIELD->make(field, nullptr)); }
void FloatType::emitLoadField(CodeStream& code, Symbol* field) { code.append(OPCODE_GETFFIELD->make(field, nullptr)); }
void FloatType::emitAdd(CodeStream& code) { emit(code, OPCODE_FADD); }
void FloatType::emitSubtract(CodeStream& code) { emit(code, OPCODE_FSUB); }
void FloatType::emitMultiply(CodeStream& code) { emit(code, OPCODE_FMUL); }
void FloatType::emitDivide(CodeStream& code) { emit(code, OPCODE_FDIV); }
// A power is a call of a built-in procedure, with the base beneath the exponent.
void FloatType::emitExponent(CodeStream& code) { code.append(OPCODE_INVOKEBUILTIN->make(floatExpFloat(), nullptr)); }
void FloatType::emitNegate(CodeStream& code) { emit(code, OPCODE_FNEG); }
void FloatType::emitPushOne(CodeStream& code) { emit(code, OPCODE_LDFCONST_1); }
void FloatType::emitNewArray(CodeStream& code) { emit(code, OPCODE_NEWFARRAY); }
