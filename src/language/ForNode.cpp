#include "language/ForNode.h"

#include "language/LvalueExpr.h"

ForNode::~ForNode() = default;

void ForNode::setParts(LvalueExpr* variable, ExprNode* start, ExprNode* final, ExprNode* step) {
  mVariable = variable;
  mStart = start;
  mFinal = final;
  mStep = step;
}

void ForNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ForNode" << std::endl;
  mVariable->dump(level + 1);
  mStart->dump(level + 1);
  mFinal->dump(level + 1);
  if (mStep) mStep->dump(level + 1);
  mBody.BodyNode::dump(level + 1);
}
