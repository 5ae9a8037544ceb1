#ifndef QV_LANGUAGE_NEGEXPR_H
#define QV_LANGUAGE_NEGEXPR_H

#include "language/UnOpExpr.h"

// Unary minus of a value that is not a constant.
class NegExpr : public UnOpExpr {
public:
  explicit NegExpr(ExprNode* operand) : UnOpExpr(operand) {}
  ~NegExpr() override;

  void xgen(CodeStream& code) override;
  const char* opName() const override { return "-"; }
};

#endif
