#ifndef QV_LANGUAGE_OPNBYTE_H
#define QV_LANGUAGE_OPNBYTE_H

#include "language/OpCode.h"

// An instruction with an immediate number: BIPUSH, B2IPUSH and the stack
// counts of BUBBLE, SINK and RDUP.
class OpNByte : public OpCode {
public:
  OpNByte(uint8_t number, const char* mnemonic, int16_t value = 0) : OpCode(number, mnemonic), mValue(value) {}
  ~OpNByte() override;
  std::string text() const override;
  int16_t getValue() const { return mValue; }

protected:
  // The value of the operand, checked against lo..hi and kept in 16 bits.
  static int16_t checkedValue(Operand* arg1, Operand* arg2, long lo, long hi);

private:
  int16_t mValue;
};

// One byte of immediate: -128..127.
class Op1Byte : public OpNByte {
public:
  using OpNByte::OpNByte;
  ~Op1Byte() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream& out) const override;
  uint32_t size() const override { return 2; }
};

// Two bytes of immediate: -32768..32767.
class Op2Byte : public OpNByte {
public:
  using OpNByte::OpNByte;
  ~Op2Byte() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream& out) const override;
  uint32_t size() const override { return 3; }
};

#endif
