/*
 * Generates the six comparisons from one table row each. genCompare leaves a value whose sign
 * tells how the operands relate; then either genOperator turns that sign into a Boolean or
 * genBranch jumps on it directly. Both rely on the compare having been emitted first.
 */
#include "language/BinCondExpr.h"

#include "language/CodeStream.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/IntConst.h"
#include "language/JumpEmitters.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

namespace {

using JumpEmitter = void (*)(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);

struct CompareRow {
  const char* node;
  const char* name;
  const OpCode* boolean;  // the sign of the compare made a Boolean
  JumpEmitter jump;       // the jump on the sign
  bool inverted;          // the jump tests the opposite: called with jumpIfTrue inverted and the labels exchanged
};

const CompareRow& rowOf(CompareOp op) {
  // Made on first use: the prototypes are other units' statics.
  static const CompareRow rows[] = {
      {"EqExpr", "=", OPCODE_ISEQ, emitJumpNonZero, true},
      {"NeqExpr", "<>", OPCODE_ISNE, emitJumpNonZero, false},
      {"LtExpr", "<", OPCODE_ISLT, emitJumpLess, false},
      {"LeExpr", "<=", OPCODE_ISLE, emitJumpLessEqual, false},
      {"GeExpr", ">=", OPCODE_ISGE, emitJumpLess, true},
      {"GtExpr", ">", OPCODE_ISGT, emitJumpLessEqual, true},
  };
  // The operator's enum value is the index, so the rows and CompareOp must be reordered together.
  return rows[static_cast<int>(op)];
}

}  // namespace

BinCondExpr::BinCondExpr(CompareOp op, TypeInfo* compareType, ExprNode* left, ExprNode* right)
    : CondExpr(TypeList::getBoolean()), mOp(op), mCompareType(compareType), mLeft(left), mRight(right) {}

BinCondExpr::~BinCondExpr() = default;

const char* BinCondExpr::opName() const { return rowOf(mOp).name; }

const char* BinCondExpr::className() const { return rowOf(mOp).node; }

void BinCondExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BinCondExpr " << opName() << " (type "
            << (mCompareType ? mCompareType->getName() : std::string()) << ")" << std::endl;
  mLeft->dump(level + 1);
  mRight->dump(level + 1);
}

void BinCondExpr::xgen(CodeStream& code) {
  genCompare(code);
  genOperator(code);
}

void BinCondExpr::genOperator(CodeStream& code) { code.append(rowOf(mOp).boolean->make(nullptr, nullptr)); }

void BinCondExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  const CompareRow& row = rowOf(mOp);
  genCompare(code);
  // Three jump emitters serve six operators by testing the opposite condition. For a = b with
  // jumpIfTrue true, the nonzero jump is called with false and the labels exchanged, so a zero
  // sign goes to the caller's trueLabel.
  if (row.inverted) {
    row.jump(code, !jumpIfTrue, falseLabel, trueLabel);
  } else {
    row.jump(code, jumpIfTrue, trueLabel, falseLabel);
  }
}

void BinCondExpr::genCompare(CodeStream& code) {
  // An Integer already has the sign that comparing it with 0 would give, so x < 0 needs only x.
  // Just a constant on the right qualifies: 0 < x takes the full compare.
  auto zero = dynamic_cast<IntConst*>(mRight);
  if (mCompareType && mCompareType->isInteger() && zero && zero->getValue() == 0) {
    genCoerced(code, mCompareType, mLeft);
    code.commentLine("comparison to zero optimized away");
    return;
  }
  genCoerced(code, mCompareType, mLeft);
  genCoerced(code, mCompareType, mRight);
  if (mCompareType) mCompareType->emitCompare(code);
}
