#ifndef QV_LANGUAGE_INTCONST_H
#define QV_LANGUAGE_INTCONST_H

#include "language/ConstExpr.h"

#include <cstdint>

// An Integer constant, or a Boolean one (TRUE, FALSE) when made with kind 1.
// Folding wraps around in 32 bits.
class IntConst : public ConstExpr {
public:
  static constexpr int kBooleanKind = 1;

  explicit IntConst(int32_t value);
  IntConst(int kind, int32_t value);
  ~IntConst() override;

  bool isNonNegative() const override { return mValue >= 0; }
  bool isZero() const override { return mValue == 0; }
  bool negate() override;
  // Both operands must be integer constants.
  ConstExpr* add(ConstExpr* left, ConstExpr* right) override;
  ConstExpr* multiply(ConstExpr* left, ConstExpr* right) override;
  virtual int32_t getValue() const { return mValue; }

  // The shortest load of the value.
  void xgen(CodeStream& code) override;
  // Powers by a constant: 0, 1 and 2 need no call.
  void genAsExponent(CodeStream& code, ExprNode* base) override;
  // A constant condition jumps always or never.
  void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  void dump(int level) override;

private:
  int32_t mValue;
};

#endif
