/*
 * Generates a chain of AND, OR or XOR operands as a value or as a condition. As a value, the
 * operands are combined from left to right. As a condition, genBranch chooses between a chain of
 * jumps, one per operand, and a single test of the whole value. The choice rests on the operator's
 * row and on whether a later operand has side effects, which a jump out of the chain would skip.
 */
#include "language/NaryCondExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/JumpEmitters.h"
#include "language/OpLabel.h"

#include <memory>

namespace {

struct LogicalRow {
  const char* node;
  const char* name;
  const OpCode* combine;  // two operands made one
  bool shortCircuits;     // as a condition, when no later operand has side effects
  bool clauseJumpIfTrue;  // a clause leaves the chain to the true label (OR), else to the false label (AND)
  const char* clauseNote;
};

const LogicalRow& rowOf(LogicalOp op) {
  // Made on first use: the prototypes are other units' statics.
  static const LogicalRow rows[] = {
      {"AndExpr", "AND", OPCODE_IAND, true, false, "AND clause is true, keep checking rest"},
      {"OrExpr", "OR", OPCODE_IOR, true, true, "OR clause is false, keep checking rest"},
      {"XorExpr", "XOR", OPCODE_IXOR, false, false, nullptr},
  };
  // The enum value is the index, so a new operator needs its row at the same position as in
  // LogicalOp.
  return rows[static_cast<int>(op)];
}

}  // namespace

NaryCondExpr::~NaryCondExpr() = default;

bool NaryCondExpr::hasSideEffects() const { return mOperands.anySideEffects(); }

const char* NaryCondExpr::opName() const { return rowOf(mOp).name; }

const char* NaryCondExpr::className() const { return rowOf(mOp).node; }

void NaryCondExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "NaryCondExpr " << opName() << std::endl;
  mOperands.ExprList::dump(level + 1);
}

void NaryCondExpr::xgen(CodeStream& code) {
  bool first = true;
  for (ExprNode* operand : mOperands) {
    operand->gen(code);
    // Combines as soon as two values are there: a, b, c becomes a, b, op, c, op. A single operand
    // gets no operator.
    if (!first) genOperator(code);
    first = false;
  }
}

void NaryCondExpr::genOperator(CodeStream& code) { code.append(rowOf(mOp).combine->make(nullptr, nullptr)); }

void NaryCondExpr::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  // XOR depends on all its operands, so no operand can settle the result early.
  if (!rowOf(mOp).shortCircuits) {
    gen(code);
    emitJumpNonZero(code, jumpIfTrue, trueLabel, falseLabel);
    return;
  }
  // Both the loop bound and the last-operand access below need at least one operand.
  if (mOperands.empty()) return;
  bool sideEffects = false;
  // Starts at the second operand: the first is evaluated in either form, so its side effects are
  // never lost.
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
  // Stops before the last operand, which takes the caller's jumpIfTrue because its outcome decides
  // the chain. For a AND b with jumpIfTrue, a jumps to the false label on failing, and b jumps to
  // the true label on holding.
  for (auto operand = mOperands.begin(); operand + 1 != mOperands.end(); ++operand) {
    genShortCircuitClause(code, *operand, trueLabel, falseLabel);
  }
  (*(mOperands.end() - 1))->genBranch(code, jumpIfTrue, trueLabel, falseLabel);
}

void NaryCondExpr::genShortCircuitClause(CodeStream& code, ExprNode* clause, OpLabel* trueLabel, OpLabel* falseLabel) {
  const LogicalRow& row = rowOf(mOp);
  if (!row.shortCircuits) return;
  // Where the clause goes when it does not settle the chain. An OR nested in an AND jumps here
  // once one of its operands holds, so the label must stand directly behind the clause.
  auto next = std::make_unique<OpLabel>();
  if (row.clauseJumpIfTrue) {
    clause->genBranch(code, true, trueLabel, next.get());
  } else {
    clause->genBranch(code, false, next.get(), falseLabel);
  }
  // Ownership moves to the stream after genBranch has used the raw pointer; the label object
  // itself stays where it is.
  code.append(std::move(next));
  code.comment(row.clauseNote);
}
