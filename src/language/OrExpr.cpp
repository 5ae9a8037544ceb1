/*
 * Generates OR either as one IOR instruction or clause by clause with branches.
 */
#include "language/OrExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"

#include <memory>

OrExpr::~OrExpr() = default;

void OrExpr::genOperator(CodeStream& code) { code.append(OPCODE_IOR->make(nullptr, nullptr)); }

void OrExpr::genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel*) {
  auto next = std::make_unique<OpLabel>();
  clause->genBranch(code, true, trueLabel, next.get());
  // Appended after the branch, so that a false clause lands on the code that follows; the stream
  // takes ownership of the label here.
  code.append(std::move(next));
  code.comment("OR clause is false, keep checking rest");
}
