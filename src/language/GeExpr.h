/*
 * Declares the >= node of the condition tree, which supplies its own operator and branch and
 * leaves the operands and the compare type to BinCondExpr.
 */
#ifndef QV_LANGUAGE_GEEXPR_H
#define QV_LANGUAGE_GEEXPR_H

#include "language/BinCondExpr.h"

// Greater than or equal.
class GeExpr : public BinCondExpr {
public:
  GeExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~GeExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return ">="; }
};

#endif
