/*
 * Declares the > node of the condition tree, which supplies its own operator and branch and leaves
 * the operands and the compare type to BinCondExpr.
 */
#ifndef QV_LANGUAGE_GTEXPR_H
#define QV_LANGUAGE_GTEXPR_H

#include "language/BinCondExpr.h"

// Greater than.
class GtExpr : public BinCondExpr {
public:
  GtExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~GtExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return ">"; }
};

#endif
