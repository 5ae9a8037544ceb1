/*
 * Turns opcode bytes back into readable text. One table, built from the instruction list at its
 * first use, holds an entry for each byte value, and lookup hands out references into it. Printing
 * writes the entry's mnemonic and leaves the decoding of what follows to the operand object the
 * entry points at, which is shared and not owned.
 */
#include "vm/OpcodeInfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ostream>

namespace {

struct OpcodeTable {
  std::array<OpcodeInfo, 256> entries;
  int32_t longest = 0;

  OpcodeTable() {
// Expanded once per listed instruction. Values the list leaves out keep their default-built
// invalid entry and do not count towards longest.
#define QV_VM_OPCODE_ENTRY(name, value, kind, ...)                    \
  entries[value] = OpcodeInfo(#name, OperandKind::kind);           \
  longest = std::max(longest, static_cast<int32_t>(std::strlen(#name)));
    QV_VM_INSTRUCTIONS(QV_VM_OPCODE_ENTRY)
#undef QV_VM_OPCODE_ENTRY
  }
};

const OpcodeTable& table() {
  // Built at the first call, so a lookup during static initialisation also finds a complete table.
  static const OpcodeTable instance;
  return instance;
}

std::string lowerCase(const char* text) {
  std::string result(text);
  // std::tolower is undefined for negative char values, hence the step through unsigned char.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

const OperandInfo* operandInfoFor(OperandKind kind) {
  switch (kind) {
    case OperandKind::None:
      return nullptr;
    case OperandKind::OneByte:
      return &kOneByteOperand;
    case OperandKind::TwoByte:
      return &kTwoByteOperand;
    case OperandKind::ShortConst:
      return &kShortConstOperand;
    case OperandKind::LongConst:
      return &kLongConstOperand;
    case OperandKind::ShortString:
      return &kShortStringOperand;
    case OperandKind::LongString:
      return &kLongStringOperand;
    case OperandKind::Jump:
      return &kJumpOperand;
    case OperandKind::Class:
      return &kClassOperand;
  }
  return nullptr;
}

OpcodeInfo::OpcodeInfo()
    : mMnemonic(kInvalidMnemonic),
      mLowerMnemonic(kInvalidMnemonic),
      mKind(OperandKind::None),
      mOperand(nullptr),
      mDefined(false) {}

OpcodeInfo::OpcodeInfo(const char* mnemonic, OperandKind kind)
    : mMnemonic(mnemonic), mLowerMnemonic(lowerCase(mnemonic)), mKind(kind), mOperand(operandInfoFor(kind)), mDefined(true) {}

const OpcodeInfo& OpcodeInfo::lookup(int32_t opcode) {
  if (opcode >= 0 && opcode < 256) return table().entries[static_cast<size_t>(opcode)];
  static const OpcodeInfo fallback;
  return fallback;
}

int32_t OpcodeInfo::getLongestMnemonic() { return table().longest; }

std::ostream& OpcodeInfo::print(std::ostream& out, const uint8_t*& code) const {
  out << mLowerMnemonic;
  // Keeps the operands in one column: with a longest name of 17, a 4-letter mnemonic gets 13
  // blanks.
  for (int32_t i = static_cast<int32_t>(mLowerMnemonic.size()); i < getLongestMnemonic(); ++i) out << ' ';
  // Past the opcode byte, as the operand's decode starts at its own first byte.
  ++code;
  if (mOperand != nullptr) {
    out << ' ';
    mOperand->print(out, code);
  }
  return out;
}
