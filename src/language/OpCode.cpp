#include "language/OpCode.h"

#include "language/ProcSymbol.h"

OpCode::~OpCode() = default;
MethodLabel::~MethodLabel() = default;

void MethodLabel::setOffset(uint32_t offset) {
  OpCode::setOffset(offset);
  if (mProcedure) mProcedure->setCodeOffset(offset);
}
