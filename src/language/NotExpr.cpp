/*
 * Generates NOT as a value from an integer operand, or as a branch without any instruction of its
 * own.
 */
#include "language/NotExpr.h"

#include "language/GenCoerced.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

NotExpr::~NotExpr() = default;

void NotExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "not" << std::endl;
  mOperand->dump(level + 1);
}

void NotExpr::xgen(CodeStream& code) {
  genCoerced(code, TypeList::getInteger(), mOperand);
  getType()->emitNot(code);
}

void NotExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  // For NOT a with jumpIfTrue, a is told to jump on failing, and its false label is the caller's
  // true label.
  mOperand->genBranch(code, !jumpIfTrue, falseLabel, trueLabel);
}
