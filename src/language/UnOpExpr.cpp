/*
 * Prints the operator's line, then its operand one level deeper.
 */
#include "language/UnOpExpr.h"

UnOpExpr::~UnOpExpr() = default;

void UnOpExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "UnOpExpr " << opName() << std::endl;
  mOperand->dump(level + 1);
}
