#ifndef QV_LANGUAGE_SUPEREXPR_H
#define QV_LANGUAGE_SUPEREXPR_H

#include "language/ExprNode.h"

class VarSymbol;

// SUPER: the current object, with calls and handler values bound to the
// superclass's methods.
class SuperExpr : public ExprNode {
public:
  SuperExpr(TypeInfo* type, ExprNode* receiver) : ExprNode(type), mReceiver(receiver) {}
  explicit SuperExpr(ExprNode* receiver);
  // The receiver becomes a new VarLvalue of the variable.
  SuperExpr(TypeInfo* type, VarSymbol* variable);
  ~SuperExpr() override;

  ExprNode* getReceiver() const { return mReceiver; }

  // The current object.
  void xgen(CodeStream& code) override;
  // The superclass's own method, not the receiver's class's.
  void genInvoke(CodeStream& code, ProcSymbol* method) override;
  void genHandlerValue(CodeStream& code, ProcSymbol* method) override;
  void dump(int level) override;

private:
  ExprNode* mReceiver;
};

#endif
