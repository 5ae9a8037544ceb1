#ifndef QV_LANGUAGE_BINOPEXPR_H
#define QV_LANGUAGE_BINOPEXPR_H

#include "language/ExprNode.h"

// An arithmetic operator of two operands.
class BinOpExpr : public ExprNode {
public:
  BinOpExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : ExprNode(type), mLeft(left), mRight(right) {}
  ~BinOpExpr() override;

  ExprNode* getLeft() const { return mLeft; }
  ExprNode* getRight() const { return mRight; }
  bool hasSideEffects() const override { return mLeft->hasSideEffects() || mRight->hasSideEffects(); }
  virtual const char* opName() const = 0;

  // Both operands converted to the result type, then the operator.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mLeft;
  ExprNode* mRight;
};

#endif
