/*
 * Makes and writes instructions that carry a number in one or two bytes. The make methods differ
 * only in the range they pass to checkedValue, and VMF then writes as many bytes as that range
 * needs.
 */
#include "language/OpNByte.h"

#include "assets/ChuffField.h"
#include "language/OperandChecks.h"

OpNByte::~OpNByte() = default;
Op1Byte::~Op1Byte() = default;
Op2Byte::~Op2Byte() = default;

std::string OpNByte::text() const { return paddedMnemonic() + std::to_string(mValue); }

int16_t OpNByte::checkedValue(Operand* arg1, Operand* arg2, long lo, long hi) {
  auto* arg = checkedOperand<OperandConst<long>>(arg1, arg2);
  // A missing or wrong operand was reported by checkedOperand; zero stands in for its value.
  if (!arg) return 0;
  if (arg->value() < lo || arg->value() > hi) codeStreamFailed("lo <= arg->value && arg->value <= hi");
  // Keeps the low 16 bits, sign included: -2 becomes 0xFFFE and is read back as -2.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(arg->value())));
}

std::unique_ptr<OpCode> Op1Byte::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<Op1Byte>(getNumber(), getMnemonic(), checkedValue(arg1, arg2, INT8_MIN, INT8_MAX));
}

bool Op1Byte::VMF(ChuffOStream& out) const {
  ChuffU8(getNumber()).write(out);
  // The low byte alone holds the value in two's complement: -1 is 0xFFFF in 16 bits and is written
  // as 0xFF.
  ChuffU8(static_cast<uint8_t>(static_cast<uint16_t>(getValue()) & 0xFF)).write(out);
  return out.good();
}

std::unique_ptr<OpCode> Op2Byte::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<Op2Byte>(getNumber(), getMnemonic(), checkedValue(arg1, arg2, INT16_MIN, INT16_MAX));
}

bool Op2Byte::VMF(ChuffOStream& out) const {
  ChuffU8(getNumber()).write(out);
  ChuffU16(static_cast<uint16_t>(getValue())).write(out);
  return out.good();
}
