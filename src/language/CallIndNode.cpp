#include "language/CallIndNode.h"

#include "language/LvalueExpr.h"

CallIndNode::~CallIndNode() = default;

void CallIndNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "CallIndNode" << std::endl;
  mHandler->dump(level + 1);
}
