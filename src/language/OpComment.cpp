/*
 * Carries a line of text through the instruction stream into the listing.
 */
#include "language/OpComment.h"

#include "language/OperandChecks.h"

#include <string>

OpComment::~OpComment() = default;

std::unique_ptr<OpCode> OpComment::make(Operand* arg1, Operand* arg2) const {
  auto* arg = checkedOperand<OperandConst<std::string>>(arg1, arg2);
  // Without an operand the line is empty and lists as the bare comment mark.
  return std::make_unique<OpComment>(getNumber(), getMnemonic(), arg ? arg->value() : std::string());
}

// Replaces the base's line, so no offset and no attached comment are shown.
void OpComment::print(std::ostream& out) const { out << "     " << text() << '\n'; }

std::string OpComment::text() const { return "//  " + mLine; }
