/*
 * Tracks whether an Init body opens with the superclass call.
 */
#include "language/InitBodyNode.h"

InitBodyNode::~InitBodyNode() = default;

bool InitBodyNode::noteSuperInitCall() {
  // Once the body has statements the call is refused and the flag stays unchanged.
  if (hasStatements()) return false;
  mSuperInit = true;
  return true;
}

void InitBodyNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "InitBodyNode" << std::endl;
  listing() << scope.entryIndent() << "  hasSuperInitCall " << (mSuperInit ? "yes" : "no") << std::endl;
  BodyNode::dump(level + 1);
}
