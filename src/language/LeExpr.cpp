/*
 * Generates <= as a value through ISLE, or as a jump on the result of genCompare.
 */
#include "language/LeExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

LeExpr::~LeExpr() = default;

void LeExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISLE->make(nullptr, nullptr)); }

void LeExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  // Has to come first: the jump tests the comparison's result against zero.
  genCompare(code);
  emitJumpLessEqual(code, jumpIfTrue, trueLabel, falseLabel);
}
