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

  // The operands from the last to the first with their total length, one
  // new string of that size, then each operand appended in source order.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprList mOperands;
};

#endif
