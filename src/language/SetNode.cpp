#include "language/SetNode.h"

#include "language/LvalueExpr.h"

SetNode::~SetNode() = default;

void SetNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "SetNode" << std::endl;
  mTarget->dump(level + 1);
  mValue->dump(level + 1);
}
