#ifndef QV_LANGUAGE_SETNODE_H
#define QV_LANGUAGE_SETNODE_H

#include "language/StmtNode.h"

class ExprNode;
class LvalueExpr;

// An assignment: the value stored into the target.
class SetNode : public StmtNode {
public:
  SetNode(LvalueExpr* target, ExprNode* value) : mTarget(target), mValue(value) {}
  ~SetNode() override;

  LvalueExpr* getTarget() const { return mTarget; }
  ExprNode* getValue() const { return mValue; }

  // The value, converted to the target's type, then the store.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  LvalueExpr* mTarget;
  ExprNode* mValue;
};

#endif
