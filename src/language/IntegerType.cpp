/*
 * Decides how Integer combines with other types and emits its instructions. The type rules return
 * the resulting type, or null when the other type does not fit. The emitters append instructions
 * that work on values generated beforehand, whereas genBranchOn generates the value itself before
 * it branches.
 */
#include "language/IntegerType.h"

#include "language/BuiltInProc.h"
#include "language/CodeStream.h"
#include "language/ExponentBuiltins.h"
#include "language/ExprNode.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"
#include "language/Symbol.h"

IntegerType::~IntegerType() = default;

// The other operand's type decides the result, so mixed arithmetic takes the other numeric type.
// Null or a type that is not numeric gives null.
TypeInfo* IntegerType::arithmeticType(TypeInfo* other) { return other && other->isNumeric() ? other : nullptr; }

// The result is Integer whatever the accepted source is; emitCoerce supplies the conversion a
// Float source needs.
TypeInfo* IntegerType::assignType(TypeInfo* source) {
  return source && (source->isBoolean() || source->isNumeric()) ? this : nullptr;
}

TypeInfo* IntegerType::logicalType(TypeInfo* other) { return other && other->isInteger() ? this : nullptr; }

namespace {
// Serves the prototypes that take no operand, hence the two nulls.
void emit(CodeStream& code, const OpCode0* prototype) { code.append(prototype->make(nullptr, nullptr)); }
}  // namespace

void IntegerType::emitCoerce(CodeStream& code, TypeInfo* source) {
  // Boolean, Integer and null sources emit nothing, as their value is used as it stands.
  if (source && source->isFloat()) emit(code, OPCODE_F2I);
}

void IntegerType::emitCompare(CodeStream& code) { emit(code, OPCODE_ICMP); }
void IntegerType::emitStoreRef(CodeStream& code) { emit(code, OPCODE_SETIREF); }
void IntegerType::emitLoadRef(CodeStream& code) { emit(code, OPCODE_GETIREF); }
void IntegerType::emitStoreField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_SETIFIELD->make(field, nullptr));
}
void IntegerType::emitLoadField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_GETIFIELD->make(field, nullptr));
}
void IntegerType::emitAdd(CodeStream& code) { emit(code, OPCODE_IADD); }
void IntegerType::emitSubtract(CodeStream& code) { emit(code, OPCODE_ISUB); }
void IntegerType::emitMultiply(CodeStream& code) { emit(code, OPCODE_IMUL); }
void IntegerType::emitDivide(CodeStream& code) { emit(code, OPCODE_IDIV); }
// A power is a call of a built-in procedure, which is the operand of the instruction.
void IntegerType::emitExponent(CodeStream& code) { code.append(OPCODE_INVOKEBUILTIN->make(floatExpInt(), nullptr)); }
void IntegerType::emitNegate(CodeStream& code) { emit(code, OPCODE_INEG); }
void IntegerType::emitPushOne(CodeStream& code) { emit(code, OPCODE_LDICONST_1); }
void IntegerType::emitNot(CodeStream& code) { emit(code, OPCODE_INOT); }
void IntegerType::emitNewArray(CodeStream& code) { emit(code, OPCODE_NEWIARRAY); }

void IntegerType::emitBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
}

void IntegerType::genBranchOn(CodeStream& code, ExprNode* expression, bool jumpIfTrue, OpLabel* trueLabel,
                              OpLabel* falseLabel) {
  expression->gen(code);
  // The branch comes from the expression's own type, which need not be this one.
  expression->getType()->emitBranch(code, jumpIfTrue, trueLabel, falseLabel);
}
