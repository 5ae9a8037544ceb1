#ifndef QV_VM_OPERANDINFO_H
#define QV_VM_OPERANDINFO_H

#include <cstdint>
#include <iosfwd>

// The kinds of instruction operands in the byte code. Each kind knows its
// width, how to decode it (little-endian, unsigned) and how to print it; the
// opcode description table lists the kinds of each instruction's operands.
// decode reads at the pointer without a bounds test: the caller checks that
// size() bytes are left in the code first.
class OperandInfo {
public:
  // Decodes the operand and writes it in lower-case hexadecimal without a
  // prefix; the stream is set back to decimal.
  virtual std::ostream& print(std::ostream& out, const uint8_t*& code) const;
  virtual int32_t size(const uint8_t* code) const = 0;
  // Reads the operand and advances the pointer past it.
  virtual uint32_t decode(const uint8_t*& code) const = 0;

  // 1 for the opcode byte plus the widths of its operands.
  static int32_t instructionLength(const OperandInfo* const* kinds, int32_t count, const uint8_t* code);

protected:
  constexpr OperandInfo() = default;
  ~OperandInfo() = default;
};

// An operand made of bytes.
class ByteInfo : public OperandInfo {
protected:
  constexpr ByteInfo() = default;
  ~ByteInfo() = default;
};

class OneByteInfo : public ByteInfo {
public:
  constexpr OneByteInfo() = default;
  int32_t size(const uint8_t* code) const override;
  uint32_t decode(const uint8_t*& code) const override;
};

class TwoByteInfo : public ByteInfo {
public:
  constexpr TwoByteInfo() = default;
  int32_t size(const uint8_t* code) const override;
  uint32_t decode(const uint8_t*& code) const override;
};

// A jump target offset.
class JumpInfo : public TwoByteInfo {
public:
  constexpr JumpInfo() = default;
};

// A class ID.
class ClassInfo : public TwoByteInfo {
public:
  constexpr ClassInfo() = default;
};

// An index whose width is that of a shared width object.
class WidthForwardingInfo : public ByteInfo {
public:
  int32_t size(const uint8_t* code) const override;
  uint32_t decode(const uint8_t*& code) const override;

protected:
  constexpr explicit WidthForwardingInfo(const ByteInfo& width) : mWidth(&width) {}
  ~WidthForwardingInfo() = default;

private:
  const ByteInfo* mWidth;
};

// A string-constant index.
class StringInfo : public WidthForwardingInfo {
public:
  constexpr explicit StringInfo(const ByteInfo& width) : WidthForwardingInfo(width) {}
};

// A numeric-constant index.
class ConstInfo : public WidthForwardingInfo {
public:
  constexpr explicit ConstInfo(const ByteInfo& width) : WidthForwardingInfo(width) {}
};

// The shared instances the opcode table uses. They are constant-initialised,
// so tables built during static initialisation may point at them. The
// one-byte constant and string kinds serve the short constant loads, the
// two-byte ones their long forms.
extern const OneByteInfo kOneByteOperand;
extern const TwoByteInfo kTwoByteOperand;
extern const ConstInfo kShortConstOperand;
extern const ConstInfo kLongConstOperand;
extern const StringInfo kShortStringOperand;
extern const StringInfo kLongStringOperand;
extern const JumpInfo kJumpOperand;
extern const ClassInfo kClassOperand;

#endif
