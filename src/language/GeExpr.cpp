/*
 * Emits the >= comparison, either as a value through ISGE or as a jump.
 */
#include "language/GeExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

GeExpr::~GeExpr() = default;

void GeExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISGE->make(nullptr, nullptr)); }

void GeExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  genCompare(code);
  // a >= b is the negation of a < b, so the less-than jump gets the opposite sense and the two
  // labels swapped: jumpIfTrue true passes false, with falseLabel first.
  emitJumpLess(code, !jumpIfTrue, falseLabel, trueLabel);
}
