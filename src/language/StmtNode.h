#ifndef QV_LANGUAGE_STMTNODE_H
#define QV_LANGUAGE_STMTNODE_H

#include "language/TreeNode.h"

class BodyNode;

// A statement of a body.
class StmtNode : public TreeNode {
public:
  StmtNode() = default;
  ~StmtNode() override;

  // A call of the superclass's Init through SUPER.
  virtual bool isSuperInitCall() const { return false; }
  // A call of an Init procedure.
  virtual bool isInitCall() const { return false; }
  // The body that receives the statements written inside this one while it
  // is open; none for a simple statement.
  virtual BodyNode* getBody() { return nullptr; }
};

#endif
