/*
 * Declares the subtraction node, which hands type and operands to BinOpExpr and supplies the
 * operator's code and text.
 */
#ifndef QV_LANGUAGE_MINUSEXPR_H
#define QV_LANGUAGE_MINUSEXPR_H

#include "language/BinOpExpr.h"

// Subtraction.
class MinusExpr : public BinOpExpr {
public:
  MinusExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : BinOpExpr(type, left, right) {}
  ~MinusExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "-"; }
};

#endif
