#ifndef QV_LANGUAGE_XOREXPR_H
#define QV_LANGUAGE_XOREXPR_H

#include "language/NaryCondExpr.h"

// XOR of a chain of operands.
class XorExpr : public NaryCondExpr {
public:
  explicit XorExpr(TypeInfo* type) : NaryCondExpr(type) {}
  ~XorExpr() override;

  void genOperator(CodeStream& code) override;
  // Never short-circuits: the value, tested as a whole.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  void genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "XOR"; }
};

#endif
