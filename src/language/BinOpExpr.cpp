#include "language/BinOpExpr.h"

BinOpExpr::~BinOpExpr() = default;

void BinOpExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BinOpExpr " << opName() << std::endl;
  mLeft->dump(level + 1);
  mRight->dump(level + 1);
}
