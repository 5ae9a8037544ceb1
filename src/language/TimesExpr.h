/*
 * Represents a product; the operands go to BinOpExpr, and this class adds only the operator's
 * instruction and its listing name.
 */
#ifndef QV_LANGUAGE_TIMESEXPR_H
#define QV_LANGUAGE_TIMESEXPR_H

#include "language/BinOpExpr.h"

// Multiplication.
class TimesExpr : public BinOpExpr {
public:
  TimesExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : BinOpExpr(type, left, right) {}
  ~TimesExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "*"; }
};

#endif
