/*
 * Generates AND either as one IAND over values already on the stack or as a chain of branches, one
 * per clause.
 */
#include "language/AndExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"

#include <memory>

AndExpr::~AndExpr() = default;

void AndExpr::genOperator(CodeStream& code) { code.append(OPCODE_IAND->make(nullptr, nullptr)); }

void AndExpr::genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel*, OpLabel* falseLabel) {
  auto next = std::make_unique<OpLabel>();
  // A false clause jumps to falseLabel and a true one falls through. The raw label pointer must be
  // taken before ownership moves to the stream.
  clause->genBranch(code, false, next.get(), falseLabel);
  code.append(std::move(next));
  code.comment("AND clause is true, keep checking rest");
}
