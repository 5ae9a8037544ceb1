#ifndef QV_LANGUAGE_FUNCEXPR_H
#define QV_LANGUAGE_FUNCEXPR_H

#include "language/ExprNode.h"

class ExprList;

// A call of a procedure, with a receiver or without one (built-in
// procedures, calls inside the class). The arguments are held last first.
class FuncExpr : public ExprNode {
public:
  // Without arguments the call gets an empty list of its own.
  FuncExpr(ProcSymbol* procedure, ExprNode* receiver, ExprList* arguments);
  // Copies the pointers: the argument list is shared, not copied.
  FuncExpr(const FuncExpr& other);
  ~FuncExpr() override;

  ProcSymbol* getProcSymbol() const { return mProcedure; }
  ExprNode* getReceiver() const { return mReceiver; }
  ExprList* getArguments() const { return mArguments; }
  // A user procedure, a receiver or an argument with side effects.
  bool hasSideEffects() const override;

  // The arguments from the last to the first, each converted to its
  // parameter's type, then the receiver and the call.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mReceiver;
  ProcSymbol* mProcedure;
  ExprList* mArguments;
};

#endif
