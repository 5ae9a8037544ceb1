/*
 * Generates a concatenation as one allocation followed by appends. Operands are evaluated from
 * right to left, side effects included, with a running length kept on top of the stack. The
 * appends then pop the strings in source order.
 */
#include "language/ConcatExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/Operand.h"
#include "language/TypeList.h"

ConcatExpr::ConcatExpr() : ExprNode(TypeList::getString()) {}

ConcatExpr::~ConcatExpr() = default;

bool ConcatExpr::hasSideEffects() const { return mOperands.anySideEffects(); }

void ConcatExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ConcatExpr" << std::endl;
  mOperands.ExprList::dump(level + 1);
}

namespace {

void emit(CodeStream& code, const OpCode0* prototype, const char* note) {
  code.append(prototype->make(nullptr, nullptr));
  code.comment(note);
}

}  // namespace

void ConcatExpr::xgen(CodeStream& code) {
  if (mOperands.empty()) return;
  auto operand = mOperands.rbegin();
  (*operand)->gen(code);
  emit(code, OPCODE_DUP, "string string");
  emit(code, OPCODE_STRINGLENGTH, "string total");
  for (++operand; operand != mOperands.rend(); ++operand) {
    (*operand)->gen(code);
    code.comment("rest of strings... total string");
    emit(code, OPCODE_SWAP, "rest of strings... string total");
    OperandConst<long> one(1);
    // Copies the new string from beneath the total, since taking its length uses up the copy and
    // the string itself is still needed for the append.
    code.append(OPCODE_RDUP->make(&one, nullptr));
    code.comment("strings... string total string");
    emit(code, OPCODE_STRINGLENGTH, "strings... string total strlen");
    emit(code, OPCODE_IADD, "strings... string newtotal");
  }
  // For "ab" and "cde" the total grows from 3 to 5; "ab" then lies uppermost and is appended
  // first.
  emit(code, OPCODE_NEWSTRING, "strings... dest");
  for (int i = 0; i < mOperands.size(); ++i) {
    emit(code, OPCODE_SWAP, "strings... dest string");
    emit(code, OPCODE_APPENDSTRING, "strings... newdest");
  }
}
