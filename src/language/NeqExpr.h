/*
 * Declares the <> node, which leaves operands and compare type to BinCondExpr and supplies the
 * value instruction, the not-zero branch and the operator's text.
 */
#ifndef QV_LANGUAGE_NEQEXPR_H
#define QV_LANGUAGE_NEQEXPR_H

#include "language/BinCondExpr.h"

// Not equal.
class NeqExpr : public BinCondExpr {
public:
  NeqExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~NeqExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "<>"; }
};

#endif
