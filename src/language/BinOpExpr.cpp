#include "language/BinOpExpr.h"

#include "language/GenCoerced.h"

BinOpExpr::~BinOpExpr() = default;

void BinOpExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BinOpExpr " << opName() << std::endl;
  mLeft->dump(level + 1);
  mRight->dump(level + 1);
}

void BinOpExpr::xgen(CodeStream& code) {
  genCoerced(code, getType(), mLeft);
  genCoerced(code, getType(), mRight);
  genOperator(code);
}
