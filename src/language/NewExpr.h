#ifndef QV_LANGUAGE_NEWEXPR_H
#define QV_LANGUAGE_NEWEXPR_H

#include "language/ExprNode.h"

class ClassSymbol;
class FuncExpr;

// NEW of a class, with the call of its Init when it has one; the call's
// receiver is the new object.
class NewExpr : public ExprNode {
public:
  NewExpr(ClassSymbol* classSymbol, FuncExpr* initCall);
  ~NewExpr() override;

  ClassSymbol* getClassSymbol() const { return mClass; }
  FuncExpr* getInitCall() const { return mInit; }
  bool hasSideEffects() const override { return true; }

  // The object, then the call of its Init on it.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ClassSymbol* mClass;
  FuncExpr* mInit;
};

#endif
