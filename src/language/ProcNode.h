#ifndef QV_LANGUAGE_PROCNODE_H
#define QV_LANGUAGE_PROCNODE_H

#include "language/TreeNode.h"

class BodyNode;
class ProcSymbol;

// The root of one procedure's tree: the procedure it belongs to and its
// body. The constructor makes a plain body.
class ProcNode : public TreeNode {
public:
  explicit ProcNode(ProcSymbol* procedure);
  ~ProcNode() override;

  ProcSymbol* getProcSymbol() const { return mProcedure; }
  BodyNode* getBody() const { return mBody; }
  // Generates the body.
  void gen(CodeStream& code) override;

protected:
  // For subclasses that make a body of their own kind.
  ProcNode(ProcSymbol* procedure, BodyNode* body) : mProcedure(procedure), mBody(body) {}
  void setBody(BodyNode* body) { mBody = body; }

private:
  ProcSymbol* mProcedure;
  BodyNode* mBody;
};

#endif
