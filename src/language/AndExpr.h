/*
 * Supplies what sets AND apart from other operand chains: its combining instruction, its clause
 * branch and its text.
 */
#ifndef QV_LANGUAGE_ANDEXPR_H
#define QV_LANGUAGE_ANDEXPR_H

#include "language/NaryCondExpr.h"

// AND of a chain of operands.
class AndExpr : public NaryCondExpr {
public:
  explicit AndExpr(TypeInfo* type) : NaryCondExpr(type) {}
  ~AndExpr() override;

  void genOperator(CodeStream& code) override;
  // One true clause cannot decide an AND, so trueLabel goes unused.
  void genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "AND"; }
};

#endif
