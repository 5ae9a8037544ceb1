#include "language/BodyNode.h"

#include "language/BodyTraceBack.h"
#include "language/EndProlog.h"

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

void BodyNode::xgen(CodeStream& code) {
  // The parameter copies ahead of the prolog marker count from 1, the
  // marker is 0, and the statements written in the procedure count from 1
  // again.
  int32_t number = 1;
  for (TreeNode* statement : mStatements) {
    if (dynamic_cast<EndProlog*>(statement)) number = 0;
    BodyTraceBack record(number);
    statement->gen(code);
    ++number;
  }
}
