#ifndef QV_LANGUAGE_OPCODE_H
#define QV_LANGUAGE_OPCODE_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class ChuffOStream;
class CodeStream;
class Operand;

// One instruction of a code stream, or the prototype it is made from: the
// byte the VM dispatches on, the upper-case mnemonic (shared with the
// prototype), the byte offset once offsets are assigned, and a comment for
// the listing.
class OpCode {
public:
  OpCode(uint8_t number, const char* mnemonic);
  virtual ~OpCode();
  OpCode(const OpCode&) = delete;
  OpCode& operator=(const OpCode&) = delete;

  // A new instruction of this prototype's kind, number and mnemonic with
  // the given operands; the kind decides which operands are allowed.
  virtual std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const = 0;
  // Enters a member-ID operand into the code stream's patch lists.
  virtual void addPatches(CodeStream& code) const;
  // Writes the instruction's bytes; false when it has no encoding.
  virtual bool VMF(ChuffOStream& out) const = 0;
  // The listing line.
  virtual void print(std::ostream& out) const;
  // The instruction part of the listing line.
  virtual std::string text() const = 0;
  virtual uint32_t size() const = 0;
  virtual void setOffset(int32_t newOffset);

  int32_t getOffset() const { return mOffset; }
  uint8_t getNumber() const { return mNumber; }
  const char* getMnemonic() const { return mMnemonic; }
  const std::string& getComment() const { return mComment; }
  void setComment(const std::string& comment) { mComment = comment; }

  // Starts a compilation: label numbers restart at 1 and the mnemonic width
  // follows only the instructions made from now on.
  static void resetCounters();
  static size_t longestMnemonic();
  // The next label number.
  static int nextLabelNumber();

protected:
  // The mnemonic in lower case, padded with blanks to the longest mnemonic
  // plus one.
  std::string paddedMnemonic() const;
  // Writes the number and a 16-bit operand; a value outside 0..65535 throws
  // ChuffOError, which fails the class file.
  bool writeWithWord(ChuffOStream& out, int value) const;
  // The offset as four lower-case hexadecimal digits.
  static std::string hexOffset(int32_t offset);

private:
  uint8_t mNumber;
  const char* mMnemonic;
  int32_t mOffset = 0;
  std::string mComment;
};

#endif
