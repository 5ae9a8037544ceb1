#ifndef QV_LANGUAGE_BODYNODE_H
#define QV_LANGUAGE_BODYNODE_H

#include "language/TreeNode.h"

#include <vector>

// The statements of a procedure or of a nested block, in source order.
class BodyNode : public TreeNode {
public:
  BodyNode() = default;
  ~BodyNode() override;

  void add(TreeNode* statement) { mStatements.push_back(statement); }
  const std::vector<TreeNode*>& statements() const { return mStatements; }
  // Generates the statements in order.
  void gen(CodeStream& code) override;

private:
  std::vector<TreeNode*> mStatements;
};

#endif
