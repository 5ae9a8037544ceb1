#ifndef QV_LANGUAGE_CONCATEXPR_H
#define QV_LANGUAGE_CONCATEXPR_H

#include "language/ExprList.h"
#include "language/ExprNode.h"

// String concatenation of a chain of operands in source order.
class ConcatExpr : public ExprNode {
public:
  ConcatExpr();
  ~ConcatExpr() override;

  void add(ExprNode* operand) { mOperands.add(operand); }
  const ExprList& getOperands() const { return mOperands; }
  bool hasSideEffects() const override;

  void dump(int level) override;

private:
  ExprList mOperands;
};

#endif
