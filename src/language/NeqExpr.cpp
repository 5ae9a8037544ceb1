/*
 * Generates <> as a value through ISNE, or as a jump on the result of genCompare.
 */
#include "language/NeqExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

NeqExpr::~NeqExpr() = default;

void NeqExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISNE->make(nullptr, nullptr)); }

void NeqExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  // Equal operands have to leave zero here, since the jump tests for not zero.
  genCompare(code);
  emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
}
