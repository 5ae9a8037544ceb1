#ifndef QV_LANGUAGE_EXITNODE_H
#define QV_LANGUAGE_EXITNODE_H

#include "language/StmtNode.h"

// EXIT: leaves its target, an enclosing DO, FOR, SELECT or procedure.
class ExitNode : public StmtNode {
public:
  explicit ExitNode(TreeNode* target) : mTarget(target) {}
  ~ExitNode() override;

  TreeNode* getTarget() const { return mTarget; }

  void dump(int level) override;

private:
  TreeNode* mTarget;
};

#endif
