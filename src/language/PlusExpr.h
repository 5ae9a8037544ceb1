#ifndef QV_LANGUAGE_PLUSEXPR_H
#define QV_LANGUAGE_PLUSEXPR_H

#include "language/BinOpExpr.h"

// Addition; the type is the arithmetic result type of the operands.
class PlusExpr : public BinOpExpr {
public:
  PlusExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : BinOpExpr(type, left, right) {}
  ~PlusExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "+"; }
};

#endif
