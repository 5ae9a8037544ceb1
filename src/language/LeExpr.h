/*
 * Declares the <= node, which hands its operands and compare type to BinCondExpr and supplies the
 * value instruction, the branch and the operator's text.
 */
#ifndef QV_LANGUAGE_LEEXPR_H
#define QV_LANGUAGE_LEEXPR_H

#include "language/BinCondExpr.h"

// Less than or equal.
class LeExpr : public BinCondExpr {
public:
  LeExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~LeExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "<="; }
};

#endif
