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
  virtual const char* opName() const = 0;

  void dump(int level) override;

private:
  ExprList mOperands;
};

#endif
