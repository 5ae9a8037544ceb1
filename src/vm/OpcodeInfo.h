#ifndef QV_VM_OPCODEINFO_H
#define QV_VM_OPCODEINFO_H

#include "vm/InstructionSet.h"
#include "vm/OperandInfo.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// The description of one opcode value: its upper-case mnemonic and the kinds
// of its operands. The table of all 256 values turns byte code back into
// text for the interpreter's trace and the code listing; values without a
// definition are "invalid opcode" entries with no operands.
class OpcodeInfo {
public:
  static constexpr const char* kInvalidMnemonic = "invalid opcode";

  OpcodeInfo();
  OpcodeInfo(const char* mnemonic, OperandKind kind);
  virtual ~OpcodeInfo() = default;

  // The entry of a value 0 to 255; the shared fallback "invalid opcode"
  // entry for any other value.
  static const OpcodeInfo& lookup(int32_t opcode);
  // The length of the longest defined mnemonic ("BUILDSUPERHANDLER", 17).
  static int32_t getLongestMnemonic();

  const char* getMnemonic() const { return mMnemonic; }
  const std::string& getLowerMnemonic() const { return mLowerMnemonic; }
  bool isDefined() const { return mDefined; }
  OperandKind getOperandKind() const { return mKind; }
  int32_t getOperandCount() const { return mOperand != nullptr ? 1 : 0; }
  // The operand's kind, or null for an opcode without operand.
  const OperandInfo* getOperand() const { return mOperand; }
  // 1 for the opcode byte plus the operand bytes.
  int32_t getLength() const { return 1 + operandBytes(mKind); }

  // Writes the mnemonic in lower case padded to the longest mnemonic, then
  // a blank and each operand in hexadecimal, and moves the position past
  // the instruction. The caller makes sure the whole instruction is there.
  virtual std::ostream& print(std::ostream& out, const uint8_t*& code) const;

private:
  const char* mMnemonic;
  std::string mLowerMnemonic;
  OperandKind mKind;
  const OperandInfo* mOperand;
  bool mDefined;
};

// The shared operand-kind instance that describes operands of the kind.
const OperandInfo* operandInfoFor(OperandKind kind);

#endif
