#include "language/BodyNode.h"

BodyNode::~BodyNode() = default;

void BodyNode::add(TreeNode* statement) {
  mStatements.push_back(statement);
  mHasStatements = true;
}

void BodyNode::addFirst(TreeNode* statement) {
  mStatements.insert(mStatements.begin(), statement);
  mHasStatements = true;
}

void BodyNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BodyNode" << std::endl;
  for (TreeNode* statement : mStatements) statement->dump(level + 1);
}
