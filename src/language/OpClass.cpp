/*
 * Makes, writes and lists instructions that carry a class.
 */
#include "language/OpClass.h"

#include "language/ClassSymbol.h"
#include "language/OperandChecks.h"
#include "language/UserType.h"

OpClass::~OpClass() = default;

std::unique_ptr<OpCode> OpClass::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<OpClass>(getNumber(), getMnemonic(), checkedOperand<ClassSymbol>(arg1, arg2));
}

// The failing paths return before a byte is written. The class ID is fetched here and not in make,
// so it may be assigned after the instruction was made.
bool OpClass::VMF(ChuffOStream& out) const {
  if (!mClass) return false;
  auto* utp = dynamic_cast<UserType*>(mClass->getType());
  QV_CODESTREAM_ASSERT(utp);
  if (!utp) return false;
  return writeWithWord(out, utp->getClassID());
}

std::string OpClass::text() const { return paddedMnemonic() + (mClass ? mClass->text() : std::string()); }
