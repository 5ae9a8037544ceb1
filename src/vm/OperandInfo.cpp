/*
 * Decodes and prints the operand that follows an opcode byte. The one-byte and two-byte kinds do
 * the reading; constant and string kinds pass each call on to one of these, so their width is
 * fixed by the object they were built with.
 */
#include "vm/OperandInfo.h"

#include <ostream>

const OneByteInfo kOneByteOperand;
const TwoByteInfo kTwoByteOperand;
const ConstInfo kShortConstOperand(kOneByteOperand);
const ConstInfo kLongConstOperand(kTwoByteOperand);
const StringInfo kShortStringOperand(kOneByteOperand);
const StringInfo kLongStringOperand(kTwoByteOperand);
const JumpInfo kJumpOperand;
const ClassInfo kClassOperand;

std::ostream& OperandInfo::print(std::ostream& out, const uint8_t*& code) const {
  // The virtual decode also moves code on, so printing consumes the operand.
  out << std::hex << decode(code) << std::dec;
  return out;
}

int32_t OperandInfo::instructionLength(const OperandInfo* const* kinds, int32_t count, const uint8_t* code) {
  int32_t length = 1;
  for (int32_t i = 0; i < count; ++i) length += kinds[i]->size(code);
  return length;
}

int32_t OneByteInfo::size(const uint8_t*) const { return 1; }

uint32_t OneByteInfo::decode(const uint8_t*& code) const { return *code++; }

int32_t TwoByteInfo::size(const uint8_t*) const { return 2; }

uint32_t TwoByteInfo::decode(const uint8_t*& code) const {
  // Low byte first, whatever the host's byte order: the bytes 34 12 (hex) give 0x1234.
  const uint32_t value = static_cast<uint32_t>(code[0]) | (static_cast<uint32_t>(code[1]) << 8);
  code += 2;
  return value;
}

int32_t WidthForwardingInfo::size(const uint8_t* code) const { return mWidth->size(code); }

uint32_t WidthForwardingInfo::decode(const uint8_t*& code) const { return mWidth->decode(code); }
