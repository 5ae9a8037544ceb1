/*
 * Declares the mod node, whose constructor takes no type, unlike MinusExpr's, because the result
 * is fixed as integer.
 */
#ifndef QV_LANGUAGE_MODEXPR_H
#define QV_LANGUAGE_MODEXPR_H

#include "language/BinOpExpr.h"

// The remainder of integer division.
class ModExpr : public BinOpExpr {
public:
  ModExpr(ExprNode* left, ExprNode* right);
  ~ModExpr() override;

  void genOperator(CodeStream& code) override;
  const char* opName() const override { return "mod"; }
};

#endif
