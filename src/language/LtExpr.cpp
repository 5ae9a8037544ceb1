/*
 * Generates < as a value through ISLT, or as a jump on the result of genCompare.
 */
#include "language/LtExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

LtExpr::~LtExpr() = default;

void LtExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISLT->make(nullptr, nullptr)); }

void LtExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  // Leaves the result that the jump then tests for being below zero.
  genCompare(code);
  emitJumpLess(code, jumpIfTrue, trueLabel, falseLabel);
}
