#ifndef QV_LANGUAGE_EXPEXPR_H
#define QV_LANGUAGE_EXPEXPR_H

#include "language/BinOpExpr.h"

// Power: always Float.
class ExpExpr : public BinOpExpr {
public:
  ExpExpr(ExprNode* left, ExprNode* right);
  ~ExpExpr() override;

  const char* opName() const override { return "^"; }
};

#endif
