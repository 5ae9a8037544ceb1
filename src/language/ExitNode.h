#ifndef QV_LANGUAGE_EXITNODE_H
#define QV_LANGUAGE_EXITNODE_H

#include "language/StmtNode.h"

// EXIT: leaves its target, an enclosing DO, FOR, SELECT or procedure.
class ExitNode : public StmtNode {
public:
  explicit ExitNode(TreeNode* target) : mTarget(target) {}
  ~ExitNode() override;

  TreeNode* getTarget() const { return mTarget; }

  // Discards what the statements between here and the target keep on the
  // stack, then jumps to the target's exit label.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  TreeNode* mTarget;
};

#endif
