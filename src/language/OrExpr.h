/*
 * Supplies what sets OR apart from other n-ary conditions: its instruction, its branching for one
 * clause and its name; the rest comes from NaryCondExpr.
 */
#ifndef QV_LANGUAGE_OREXPR_H
#define QV_LANGUAGE_OREXPR_H

#include "language/NaryCondExpr.h"

// OR of a chain of operands.
class OrExpr : public NaryCondExpr {
public:
  explicit OrExpr(TypeInfo* type) : NaryCondExpr(type) {}
  ~OrExpr() override;

  void genOperator(CodeStream& code) override;
  void genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "OR"; }
};

#endif
