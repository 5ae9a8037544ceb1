#include "language/OpClass.h"

#include "assets/ChuffError.h"
#include "assets/ChuffField.h"
#include "language/ClassSymbol.h"
#include "language/OperandChecks.h"
#include "language/UserType.h"

OpClass::~OpClass() = default;

std::unique_ptr<OpCode> OpClass::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<OpClass>(getNumber(), getMnemonic(), checkedOperand<ClassSymbol>(arg1, arg2));
}

bool OpClass::VMF(ChuffOStream& out) const {
  if (!mClass) return false;
  auto* utp = dynamic_cast<UserType*>(mClass->getType());
  QV_CODESTREAM_ASSERT(utp);
  if (!utp) return false;
  int number = utp->getClassID();
  if (number < 0 || number > UINT16_MAX) throw ChuffOError();
  ChuffU8(getNumber()).write(out);
  ChuffU16(static_cast<uint16_t>(number)).write(out);
  return out.good();
}

std::string OpClass::text() const { return paddedMnemonic() + (mClass ? mClass->text() : std::string()); }
