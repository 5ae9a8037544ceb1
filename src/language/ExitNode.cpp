#include "language/ExitNode.h"

ExitNode::~ExitNode() = default;

void ExitNode::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ExitNode for " << (mTarget ? mTarget->getText() : std::string()) << std::endl;
}
