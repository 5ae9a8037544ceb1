/*
 * Declares the binary node for integer division, whose operator appears in listings as a single
 * backslash.
 */
#ifndef QV_LANGUAGE_IDIVEXPR_H
#define QV_LANGUAGE_IDIVEXPR_H

#include "language/BinOpExpr.h"

// Integer division.
class IDivExpr : public BinOpExpr {
public:
  IDivExpr(ExprNode* left, ExprNode* right);
  ~IDivExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "\\"; }
};

#endif
