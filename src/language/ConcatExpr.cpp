#include "language/ConcatExpr.h"

#include "language/TypeList.h"

ConcatExpr::ConcatExpr() : ExprNode(TypeList::getString()) {}

ConcatExpr::~ConcatExpr() = default;

bool ConcatExpr::hasSideEffects() const {
  for (ExprNode* operand : mOperands) {
    if (operand->hasSideEffects()) return true;
  }
  return false;
}

void ConcatExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ConcatExpr" << std::endl;
  mOperands.ExprList::dump(level + 1);
}
