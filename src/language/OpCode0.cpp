/*
 * Makes and writes instructions that consist of their number alone.
 */
#include "language/OpCode0.h"

#include "assets/ChuffField.h"
#include "language/CodeStreamAssert.h"

OpCode0::~OpCode0() = default;

std::unique_ptr<OpCode> OpCode0::make(Operand* arg1, Operand* arg2) const {
  // make shares its signature with the kinds that take operands, so passing one here is caught at
  // run time.
  QV_CODESTREAM_ASSERT(arg1 == NULL);
  QV_CODESTREAM_ASSERT(arg2 == NULL);
  return std::make_unique<OpCode0>(getNumber(), getMnemonic());
}

bool OpCode0::VMF(ChuffOStream& out) const {
  ChuffU8(getNumber()).write(out);
  return out.good();
}
