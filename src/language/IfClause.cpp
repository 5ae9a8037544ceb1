/*
 * Builds one clause and lists its condition, or a note that it has none, followed by its body.
 */
#include "language/IfClause.h"

#include "language/ExprNode.h"

IfClause::IfClause(ExprNode* condition) : mCondition(condition) {}

IfClause::~IfClause() = default;

void IfClause::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "IfClause " << std::endl;
  if (mCondition) {
    mCondition->dump(level + 1);
  } else {
    listing() << scope.entryIndent() << "  NULL condition" << std::endl;
  }
  mBody.BodyNode::dump(level + 1);
}
