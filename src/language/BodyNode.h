#ifndef QV_LANGUAGE_BODYNODE_H
#define QV_LANGUAGE_BODYNODE_H

#include "language/TreeNode.h"

#include <vector>

// The statements of a procedure or of a nested block, in source order.
class BodyNode : public TreeNode {
public:
  BodyNode() = default;
  ~BodyNode() override;

  // Both set the has-statements flag.
  void add(TreeNode* statement);
  void addFirst(TreeNode* statement);
  const std::vector<TreeNode*>& statements() const { return mStatements; }
  // Cleared once the generated prolog is in, so the flag tells whether the
  // programmer wrote a statement yet.
  bool hasStatements() const { return mHasStatements; }
  void setHasStatements(bool hasStatements) { mHasStatements = hasStatements; }

  // Asked when a statement that calls the superclass's Init is added: true
  // when such a call is allowed here. A plain body never allows it.
  virtual bool noteSuperInitCall() { return false; }
  virtual bool hasSuperInitCall() const { return false; }

  // Generates the statements in order.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  std::vector<TreeNode*> mStatements;
  bool mHasStatements = false;
};

#endif
