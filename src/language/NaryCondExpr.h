#ifndef QV_LANGUAGE_NARYCONDEXPR_H
#define QV_LANGUAGE_NARYCONDEXPR_H

#include "language/CondExpr.h"
#include "language/ExprList.h"

// The logical operators over a chain, in the order of their rows in
// NaryCondExpr.cpp.
enum class LogicalOp { And, Or, Xor };

// AND, OR or XOR over a chain of operands in source order: a chain of the
// same operator stays one node. What the operators differ in (the
// instruction combining two operands, whether and how a condition
// short-circuits, the operator's text) is their operator's row.
class NaryCondExpr : public CondExpr {
public:
  NaryCondExpr(LogicalOp op, TypeInfo* type) : CondExpr(type), mOp(op) {}
  ~NaryCondExpr() override;

  LogicalOp getOp() const { return mOp; }
  void add(ExprNode* operand) { mOperands.add(operand); }
  const ExprList& getOperands() const { return mOperands; }
  bool hasSideEffects() const override;
  const char* opName() const;
  const char* className() const override;
  // Every operand, combined in order by the operator.
  void xgen(CodeStream& code) override;
  // IAND, IOR or IXOR.
  void genOperator(CodeStream& code) override;
  // Short-circuit jumps when no operand after the first has side effects,
  // else the value tested as a whole; XOR always the value.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  // One operand of the short-circuit form, which jumps out of the chain or
  // falls through to the next operand: AND on the operand failing, OR on
  // it holding; nothing for XOR.
  void genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel);

  void dump(int level) override;

private:
  LogicalOp mOp;
  ExprList mOperands;
};

// One logical operator as a type of its own.
template <LogicalOp Op>
class LogicalExpr final : public NaryCondExpr {
public:
  explicit LogicalExpr(TypeInfo* type) : NaryCondExpr(Op, type) {}
};

using AndExpr = LogicalExpr<LogicalOp::And>;
using OrExpr = LogicalExpr<LogicalOp::Or>;
using XorExpr = LogicalExpr<LogicalOp::Xor>;

#endif
