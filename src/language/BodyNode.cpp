#include "language/BodyNode.h"

BodyNode::~BodyNode() = default;

void BodyNode::gen(CodeStream& code) {
  for (TreeNode* statement : mStatements) statement->gen(code);
}
