/*
 * Declares the division node, which supplies its operator instruction and symbol and leaves
 * operand handling to BinOpExpr.
 */
#ifndef QV_LANGUAGE_DIVEXPR_H
#define QV_LANGUAGE_DIVEXPR_H

#include "language/BinOpExpr.h"

// Division: always Float.
class DivExpr : public BinOpExpr {
public:
  DivExpr(ExprNode* left, ExprNode* right);
  ~DivExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "/"; }
};

#endif
