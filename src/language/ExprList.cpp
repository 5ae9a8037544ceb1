/*
 * Keeps expressions in order without generating them. One element with side effects is enough for
 * anySideEffects, and an empty list has none.
 */
#include "language/ExprList.h"

#include "language/ExprNode.h"

ExprList::~ExprList() = default;

bool ExprList::anySideEffects() const {
  for (ExprNode* expression : mList) {
    if (expression->hasSideEffects()) return true;
  }
  return false;
}

void ExprList::xgen(CodeStream&) {}

void ExprList::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ExprList" << std::endl;
  for (ExprNode* expression : mList) expression->dump(level + 1);
}
