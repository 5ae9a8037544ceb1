/*
 * Supplies the conversion rules and instructions for Boolean values, which are handled with the
 * integer instructions. The type methods answer with this type when a combination is allowed and
 * with null when it is not.
 */
#include "language/BooleanType.h"

#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/ExprNode.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"
#include "language/Symbol.h"

BooleanType::~BooleanType() = default;

TypeInfo* BooleanType::arithmeticType(TypeInfo*) { return nullptr; }

// Assignment also takes an Integer, which emitCoerce then normalizes; logicalType is stricter and
// takes a Boolean only.
TypeInfo* BooleanType::assignType(TypeInfo* source) {
  return source && (source->isBoolean() || source->isInteger()) ? this : nullptr;
}

TypeInfo* BooleanType::logicalType(TypeInfo* other) { return other && other->isBoolean() ? this : nullptr; }

namespace {
void emit(CodeStream& code, const OpCode0* prototype) { code.append(prototype->make(nullptr, nullptr)); }
}  // namespace

void BooleanType::emitCoerce(CodeStream& code, TypeInfo* source) {
  if (!source) return;
  if (source->isFloat()) {
    codeGenFailed("NULL == \"Can't coerce float to boolean!\"");
  } else if (source->isInteger()) {
    // ISNE turns the integer on the stack into a truth value: 5 becomes 1 and 0 stays 0. A Boolean
    // source needs no code.
    emit(code, OPCODE_ISNE);
  }
}

void BooleanType::emitCompare(CodeStream& code) { emit(code, OPCODE_ICMP); }
void BooleanType::emitStoreRef(CodeStream& code) { emit(code, OPCODE_SETIREF); }
void BooleanType::emitLoadRef(CodeStream& code) { emit(code, OPCODE_GETIREF); }
void BooleanType::emitStoreField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_SETIFIELD->make(field, nullptr));
}
void BooleanType::emitLoadField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_GETIFIELD->make(field, nullptr));
}
// ISEQ tests the value itself against zero, so 0 gives 1 and 1 gives 0.
void BooleanType::emitNot(CodeStream& code) { emit(code, OPCODE_ISEQ); }
void BooleanType::emitNewArray(CodeStream& code) { emit(code, OPCODE_NEWIARRAY); }

void BooleanType::emitBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
}

// Unlike emitBranch, which tests a value already on the stack, this lets the condition generate
// its own jumps. A comparison can then jump on its sign without first making a Boolean.
void BooleanType::genBranchOn(CodeStream& code, ExprNode* expression, bool jumpIfTrue, OpLabel* trueLabel,
                              OpLabel* falseLabel) {
  expression->genBranch(code, jumpIfTrue, trueLabel, falseLabel);
}
