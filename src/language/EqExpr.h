/*
 * Declares the equality test, which overrides the branch as well as the operator so that a
 * condition can jump without going through ISEQ.
 */
#ifndef QV_LANGUAGE_EQEXPR_H
#define QV_LANGUAGE_EQEXPR_H

#include "language/BinCondExpr.h"

// Equal.
class EqExpr : public BinCondExpr {
public:
  EqExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~EqExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "="; }
};

#endif
