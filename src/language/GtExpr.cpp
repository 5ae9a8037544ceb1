/*
 * Emits the > comparison, either as a value through ISGT or as a jump.
 */
#include "language/GtExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"

GtExpr::~GtExpr() = default;

void GtExpr::genOperator(CodeStream& code) { code.append(OPCODE_ISGT->make(nullptr, nullptr)); }

void GtExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  genCompare(code);
  // a > b is the negation of a <= b, so the less-or-equal jump gets the opposite sense and the two
  // labels swapped: jumpIfTrue false passes true, with falseLabel first.
  emitJumpLessEqual(code, !jumpIfTrue, falseLabel, trueLabel);
}
