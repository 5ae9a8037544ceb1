#include "language/NaryCondExpr.h"

NaryCondExpr::~NaryCondExpr() = default;

bool NaryCondExpr::hasSideEffects() const {
  for (ExprNode* operand : mOperands) {
    if (operand->hasSideEffects()) return true;
  }
  return false;
}

void NaryCondExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "NaryCondExpr " << opName() << std::endl;
  mOperands.ExprList::dump(level + 1);
}
