#ifndef QV_LANGUAGE_NOTEXPR_H
#define QV_LANGUAGE_NOTEXPR_H

#include "language/CondExpr.h"

// NOT; also the negated UNTIL condition of a DO.
class NotExpr : public CondExpr {
public:
  NotExpr(TypeInfo* type, ExprNode* operand) : CondExpr(type), mOperand(operand) {}
  ~NotExpr() override;

  ExprNode* getOperand() const { return mOperand; }
  bool hasSideEffects() const override { return mOperand->hasSideEffects(); }

  void xgen(CodeStream& code) override;
  // The operand's branch with the sense and the labels exchanged.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  void dump(int level) override;

private:
  ExprNode* mOperand;
};

#endif
