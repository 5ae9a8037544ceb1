#ifndef QV_LANGUAGE_TREENODE_H
#define QV_LANGUAGE_TREENODE_H

#include "language/HeapTracker.h"

class CodeStream;

// A node of a procedure's syntax tree. Nodes belong to the compilation's
// arena (HeapTracker); a node never deletes another.
class TreeNode : public HeapTracker {
public:
  TreeNode() = default;
  ~TreeNode() override;
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  // Appends the node's code; the base appends nothing.
  virtual void gen(CodeStream& code);
};

#endif
