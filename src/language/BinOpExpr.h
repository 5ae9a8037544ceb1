#ifndef QV_LANGUAGE_BINOPEXPR_H
#define QV_LANGUAGE_BINOPEXPR_H

#include "language/ExprNode.h"

#include <type_traits>

// The arithmetic operators of two operands, in the order of their rows in
// BinOpExpr.cpp.
enum class ArithmeticOp { Plus, Minus, Times, Div, IDiv, Mod, Exp };

// An arithmetic operator of two operands. What the operators differ in (the
// instruction emitted, a result type of their own, the operator's text) is
// their operator's row.
class BinOpExpr : public ExprNode {
public:
  BinOpExpr(ArithmeticOp op, TypeInfo* type, ExprNode* left, ExprNode* right)
      : ExprNode(type), mOp(op), mLeft(left), mRight(right) {}
  ~BinOpExpr() override;

  ArithmeticOp getOp() const { return mOp; }
  ExprNode* getLeft() const { return mLeft; }
  ExprNode* getRight() const { return mRight; }
  bool hasSideEffects() const override { return mLeft->hasSideEffects() || mRight->hasSideEffects(); }
  const char* opName() const;
  const char* className() const override;

  // Both operands converted to the result type, then the operator.
  void xgen(CodeStream& code) override;
  // The result type's add, subtract, multiply or divide; IREM for MOD.
  void genOperator(CodeStream& code) override;
  void dump(int level) override;

  // The result type of / (Float), \ and MOD (Integer), whatever the
  // operands; null for + - *, whose result type is the operands'.
  static TypeInfo* fixedResultType(ArithmeticOp op);

private:
  ArithmeticOp mOp;
  ExprNode* mLeft;
  ExprNode* mRight;
};

constexpr bool hasFixedResultType(ArithmeticOp op) { return op != ArithmeticOp::Plus && op != ArithmeticOp::Minus && op != ArithmeticOp::Times; }

// One arithmetic operator as a type of its own: + - * made with their result
// type, / \ MOD with their operands only.
template <ArithmeticOp Op>
class ArithmeticExpr final : public BinOpExpr {
public:
  template <ArithmeticOp O = Op, std::enable_if_t<!hasFixedResultType(O), int> = 0>
  ArithmeticExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : BinOpExpr(Op, type, left, right) {}
  template <ArithmeticOp O = Op, std::enable_if_t<hasFixedResultType(O), int> = 0>
  ArithmeticExpr(ExprNode* left, ExprNode* right) : BinOpExpr(Op, fixedResultType(Op), left, right) {}
};

using PlusExpr = ArithmeticExpr<ArithmeticOp::Plus>;    // +
using MinusExpr = ArithmeticExpr<ArithmeticOp::Minus>;  // -
using TimesExpr = ArithmeticExpr<ArithmeticOp::Times>;  // *
using DivExpr = ArithmeticExpr<ArithmeticOp::Div>;      // /, Float
using IDivExpr = ArithmeticExpr<ArithmeticOp::IDiv>;    // \, Integer
using ModExpr = ArithmeticExpr<ArithmeticOp::Mod>;      // MOD, Integer

#endif
