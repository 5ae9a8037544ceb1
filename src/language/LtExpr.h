/*
 * Declares the < node; it differs from LeExpr in its instruction, in its jump, which an equal
 * comparison does not satisfy, and in its text.
 */
#ifndef QV_LANGUAGE_LTEXPR_H
#define QV_LANGUAGE_LTEXPR_H

#include "language/BinCondExpr.h"

// Less than.
class LtExpr : public BinCondExpr {
public:
  LtExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(compareType, left, right) {}
  ~LtExpr() override;

  void genOperator(CodeStream& code) override;
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  const char* opName() const override { return "<"; }
};

#endif
