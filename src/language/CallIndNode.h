/*
 * Declares the statement node for a call whose target is known only at run time, from a handler
 * value.
 */
#ifndef QV_LANGUAGE_CALLINDNODE_H
#define QV_LANGUAGE_CALLINDNODE_H

#include "language/StmtNode.h"

class LvalueExpr;

// EXEC: calls the method a handler value names.
class CallIndNode : public StmtNode {
public:
  explicit CallIndNode(LvalueExpr* handler) : mHandler(handler) {}
  ~CallIndNode() override;

  LvalueExpr* getHandler() const { return mHandler; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  // Not deleted by this node; dump and xgen need it to be non-null.
  LvalueExpr* mHandler;
};

#endif
