#include "language/IfNode.h"

#include "language/IfClause.h"

IfNode::~IfNode() = default;

void IfNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "IfNode" << std::endl;
  for (IfClause* clause : mClauses) clause->dump(level + 1);
}
