#ifndef QV_LANGUAGE_NARYCONDEXPR_H
#define QV_LANGUAGE_NARYCONDEXPR_H

#include "language/CondExpr.h"
#include "language/ExprList.h"

// AND, OR or XOR over a chain of operands in source order: a chain of the
// same operator stays one node.
class NaryCondExpr : public CondExpr {
public:
  explicit NaryCondExpr(TypeInfo* type) : CondExpr(type) {}
  ~NaryCondExpr() override;

  void add(ExprNode* operand) { mOperands.add(operand); }
  const ExprList& getOperands() const { return mOperands; }
  bool hasSideEffects() const override;
  // Every operand, combined in order by the operator.
  void xgen(CodeStream& code) override;
  // Short-circuit jumps when no operand after the first has side effects,
  // else the value tested as a whole.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  // One operand of the short-circuit form, which jumps out of the chain or
  // falls through to the next operand.
  virtual void genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel) = 0;
  virtual const char* opName() const = 0;

  void dump(int level) override;

private:
  ExprList mOperands;
};

#endif
