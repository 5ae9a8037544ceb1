#ifndef QV_LANGUAGE_EXPEXPR_H
#define QV_LANGUAGE_EXPEXPR_H

#include "language/BinOpExpr.h"

// Power: always Float.
class ExpExpr final : public BinOpExpr {
public:
  ExpExpr(ExprNode* left, ExprNode* right);
  ~ExpExpr() override;

  // Through the exponent's genAsExponent.
  void xgen(CodeStream& code) override;
};

#endif
