#ifndef QV_LANGUAGE_THISEXPR_H
#define QV_LANGUAGE_THISEXPR_H

#include "language/ExprNode.h"

class ClassSymbol;
class VarSymbol;

// The object under construction inside the class's Init, made by the
// generated initialisation of member arrays.
class ThisExpr : public ExprNode {
public:
  explicit ThisExpr(ClassSymbol* classSymbol);
  ~ThisExpr() override;

  ClassSymbol* getClassSymbol() const { return mClass; }
  // The this variable of the class's Init procedure.
  virtual VarSymbol* getThisSymbol() const;

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ClassSymbol* mClass;
};

#endif
