/*
 * Wraps one operand expression and answers for side effects by asking it; a subclass supplies the
 * operator's name for the dump.
 */
#ifndef QV_LANGUAGE_UNOPEXPR_H
#define QV_LANGUAGE_UNOPEXPR_H

#include "language/ExprNode.h"

// An operator of one operand, of the operand's type.
class UnOpExpr : public ExprNode {
public:
  // The operand must not be null, since its type is read here.
  explicit UnOpExpr(ExprNode* operand) : ExprNode(operand->getType()), mOperand(operand) {}
  ~UnOpExpr() override;

  ExprNode* getOperand() const { return mOperand; }
  bool hasSideEffects() const override { return mOperand->hasSideEffects(); }
  virtual const char* opName() const = 0;

  void dump(int level) override;

private:
  ExprNode* mOperand;
};

#endif
