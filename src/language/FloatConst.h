#ifndef QV_LANGUAGE_FLOATCONST_H
#define QV_LANGUAGE_FLOATCONST_H

#include "language/ConstExpr.h"

// A Float constant. Folding takes an integer operand as the nearest float
// and computes in 32-bit IEEE arithmetic; a zero divisor gives infinity or
// not-a-number, without a report.
class FloatConst : public ConstExpr {
public:
  explicit FloatConst(float value);
  ~FloatConst() override;

  bool isNonNegative() const override { return mValue >= 0.0f; }
  bool isZero() const override { return mValue == 0.0f; }
  bool negate() override;
  ConstExpr* add(ConstExpr* left, ConstExpr* right) override;
  ConstExpr* multiply(ConstExpr* left, ConstExpr* right) override;
  // The left operand divided by the right.
  virtual ConstExpr* divide(ConstExpr* left, ConstExpr* right);
  float getValue() const { return mValue; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  float mValue;
};

#endif
