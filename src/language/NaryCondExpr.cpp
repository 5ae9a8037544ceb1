#include "language/NaryCondExpr.h"

#include "language/CodeStream.h"
#include "language/JumpEmitters.h"

NaryCondExpr::~NaryCondExpr() = default;

bool NaryCondExpr::hasSideEffects() const { return mOperands.anySideEffects(); }

void NaryCondExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "NaryCondExpr " << opName() << std::endl;
  mOperands.ExprList::dump(level + 1);
}

void NaryCondExpr::xgen(CodeStream& code) {
  bool first = true;
  for (ExprNode* operand : mOperands) {
    operand->gen(code);
    if (!first) genOperator(code);
    first = false;
  }
}

void NaryCondExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  if (mOperands.empty()) return;
  bool sideEffects = false;
  for (auto operand = mOperands.begin() + 1; operand != mOperands.end(); ++operand) {
    if ((*operand)->hasSideEffects()) {
      sideEffects = true;
      break;
    }
  }
  if (sideEffects) {
    code.commentLine("side effects in NaryCondExpr clause -- will evaluate as boolean");
    gen(code);
    emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
    return;
  }
  code.commentLine("no side effects in NaryCondExpr, can use short-circuit logic");
  for (auto operand = mOperands.begin(); operand + 1 != mOperands.end(); ++operand) {
    genShortCircuitClause(code, *operand, trueLabel, falseLabel);
  }
  (*(mOperands.end() - 1))->genBranch(code, jumpIfTrue, trueLabel, falseLabel);
}
