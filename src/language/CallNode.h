#ifndef QV_LANGUAGE_CALLNODE_H
#define QV_LANGUAGE_CALLNODE_H

#include "language/FuncExpr.h"
#include "language/StmtNode.h"

// A CALL statement. It holds a copy of the call expression it was made
// from; the original stays in the arena.
class CallNode : public StmtNode {
public:
  explicit CallNode(FuncExpr* call);
  ~CallNode() override;

  FuncExpr* getCall() { return &mCall; }
  // A call of the superclass's Init through SUPER.
  bool isSuperInitCall() const override;
  bool isInitCall() const override;

  // The call; a function's result is discarded.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  FuncExpr mCall;
};

#endif
