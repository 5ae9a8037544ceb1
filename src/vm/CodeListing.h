#ifndef QV_VM_CODELISTING_H
#define QV_VM_CODELISTING_H

#include <cstdint>
#include <iosfwd>

class VmCode;

// Writes loaded code in a readable form: its constants, its classes with
// their methods and fields, and its byte code with lower-case mnemonics,
// one instruction a line. Byte code is read with the widths of the opcode
// description table and never past its end; an undefined byte is listed and
// logged and the listing goes on with the next byte.
class CodeListing {
public:
  explicit CodeListing(const VmCode& code) : mCode(code) {}

  // Constants, classes, code and a closing empty line. line becomes the
  // number (from 0) of the listing line of the instruction at the offset.
  bool printListing(std::ostream& out, int32_t offset, int32_t& line, bool showOffsets) const;
  // The integer, float and string constant blocks; lines counts what was
  // written.
  bool printConstants(std::ostream& out, int32_t& lines) const;
  // Nothing for a code with only the placeholder class; lines counts what
  // was written.
  bool printClasses(std::ostream& out, int32_t& lines) const;
  // One line per instruction; before counts the instructions that start
  // before the offset.
  bool printCode(std::ostream& out, bool showOffsets, int32_t offset, int32_t& before) const;

  // The trace form of one instruction (mnemonic padded, operands in
  // hexadecimal); returns the offset after it.
  int32_t printInstruction(std::ostream& out, int32_t offset) const;
  // Bytes the instruction at the offset takes by its description.
  int32_t instructionLength(int32_t offset) const;

private:
  // Writes the operand of the instruction at the offset as the listing
  // shows it (constants by value, everything else in hexadecimal).
  void printOperand(std::ostream& out, uint8_t opcode, const uint8_t* operand) const;

  const VmCode& mCode;
};

#endif
