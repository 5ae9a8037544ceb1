/*
 * Emits an exclusive-or, which needs all its operands, so a branch first computes the whole value
 * and then jumps on whether it is non-zero.
 */
#include "language/XorExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

XorExpr::~XorExpr() = default;

void XorExpr::genOperator(CodeStream& code) { code.append(OPCODE_IXOR->make(nullptr, nullptr)); }

void XorExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  gen(code);
  emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
}

void XorExpr::genShortCircuitClause(CodeStream&, ExprNode*, OpLabel*, OpLabel*) {}
