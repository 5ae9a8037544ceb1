#ifndef QV_LANGUAGE_BINCONDEXPR_H
#define QV_LANGUAGE_BINCONDEXPR_H

#include "language/CondExpr.h"

// A comparison: Boolean, with the type the operands are compared in.
class BinCondExpr : public CondExpr {
public:
  BinCondExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right);
  ~BinCondExpr() override;

  TypeInfo* getCompareType() const { return mCompareType; }
  ExprNode* getLeft() const { return mLeft; }
  ExprNode* getRight() const { return mRight; }
  bool hasSideEffects() const override { return mLeft->hasSideEffects() || mRight->hasSideEffects(); }
  virtual const char* opName() const = 0;

  // The compare, then the operator's Boolean.
  void xgen(CodeStream& code) override;
  // Both operands in the comparison type and their compare; an Integer
  // compared with the constant 0 is tested as it is.
  void genCompare(CodeStream& code);
  void dump(int level) override;

private:
  TypeInfo* mCompareType;
  ExprNode* mLeft;
  ExprNode* mRight;
};

#endif
