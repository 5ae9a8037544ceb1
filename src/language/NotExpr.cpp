#include "language/NotExpr.h"

NotExpr::~NotExpr() = default;

void NotExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "not" << std::endl;
  mOperand->dump(level + 1);
}
