/*
 * Declares the expression that pairs an object with one of its methods without calling it.
 */
#ifndef QV_LANGUAGE_HANDLEREXPR_H
#define QV_LANGUAGE_HANDLEREXPR_H

#include "language/ExprNode.h"

class ProcSymbol;

// A handler value: a method bound to an object.
class HandlerExpr : public ExprNode {
public:
  HandlerExpr(ExprNode* object, ProcSymbol* procedure);
  ~HandlerExpr() override;

  ExprNode* getObject() const { return mObject; }
  ProcSymbol* getProcSymbol() const { return mProcedure; }
  bool hasSideEffects() const override { return mObject->hasSideEffects(); }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  // Neither pointer may be null, as generating and dumping use both unchecked. The node does not
  // delete them.
  ExprNode* mObject;
  ProcSymbol* mProcedure;
};

#endif
