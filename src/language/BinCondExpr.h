#ifndef QV_LANGUAGE_BINCONDEXPR_H
#define QV_LANGUAGE_BINCONDEXPR_H

#include "language/CondExpr.h"

// The six comparisons, in the order of their rows in BinCondExpr.cpp.
enum class CompareOp { Eq, Neq, Lt, Le, Ge, Gt };

// A comparison: Boolean, with the type the operands are compared in. What
// the comparisons differ in (the Boolean made of the compare's sign, the
// jump that tests it, the operator's text) is their operator's row.
class BinCondExpr : public CondExpr {
public:
  BinCondExpr(CompareOp op, TypeInfo* compareType, ExprNode* left, ExprNode* right);
  ~BinCondExpr() override;

  CompareOp getOp() const { return mOp; }
  TypeInfo* getCompareType() const { return mCompareType; }
  ExprNode* getLeft() const { return mLeft; }
  ExprNode* getRight() const { return mRight; }
  bool hasSideEffects() const override { return mLeft->hasSideEffects() || mRight->hasSideEffects(); }
  const char* opName() const;
  const char* className() const override;

  // The compare, then the operator's Boolean.
  void xgen(CodeStream& code) override;
  // The Boolean of the compare's sign: ISEQ, ISNE, ISLT, ISLE, ISGE or ISGT.
  void genOperator(CodeStream& code) override;
  // The compare, then the operator's jump on its sign.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  // Both operands in the comparison type and their compare; an Integer
  // compared with the constant 0 is tested as it is.
  void genCompare(CodeStream& code);
  void dump(int level) override;

private:
  CompareOp mOp;
  TypeInfo* mCompareType;
  ExprNode* mLeft;
  ExprNode* mRight;
};

// One comparison operator as a type of its own.
template <CompareOp Op>
class CompareExpr final : public BinCondExpr {
public:
  CompareExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right) : BinCondExpr(Op, compareType, left, right) {}
};

using EqExpr = CompareExpr<CompareOp::Eq>;    // =
using NeqExpr = CompareExpr<CompareOp::Neq>;  // <>
using LtExpr = CompareExpr<CompareOp::Lt>;    // <
using LeExpr = CompareExpr<CompareOp::Le>;    // <=
using GeExpr = CompareExpr<CompareOp::Ge>;    // >=
using GtExpr = CompareExpr<CompareOp::Gt>;    // >

#endif
