/*
 * Generates equality as a value with ISEQ, or as a jump on the comparison result.
 */
#include "language/EqExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

EqExpr::~EqExpr() = default;

void EqExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISEQ->make(nullptr, nullptr)); }

void EqExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  genCompare(code);
  // Equal operands compare as zero, so the sense is negated and the two labels change places.
  emitJumpNonZero(code, !jumpIfTrue, falseLabel, trueLabel);
}
