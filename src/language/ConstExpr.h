#ifndef QV_LANGUAGE_CONSTEXPR_H
#define QV_LANGUAGE_CONSTEXPR_H

#include "language/ExprNode.h"

// A constant. The grammar folds + - * / and unary minus of constants while
// it parses: the folding operations change the node they are called on.
class ConstExpr : public ExprNode {
public:
  explicit ConstExpr(TypeInfo* type) : ExprNode(type) {}
  ~ConstExpr() override;

  bool isConstant() const override { return true; }
  // Negates the constant; false when it has no negation.
  virtual bool negate() { return false; }
  // Sets the value to the sum (product) of the operands; answers this node.
  virtual ConstExpr* add(ConstExpr* left, ConstExpr* right);
  virtual ConstExpr* multiply(ConstExpr* left, ConstExpr* right);
};

#endif
