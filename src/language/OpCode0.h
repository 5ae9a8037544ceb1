/*
 * Declares the instruction kind without operand, whose constructor is inherited from OpCode.
 */
#ifndef QV_LANGUAGE_OPCODE0_H
#define QV_LANGUAGE_OPCODE0_H

#include "language/OpCode.h"

// An instruction without operand: one byte.
class OpCode0 : public OpCode {
public:
  using OpCode::OpCode;
  ~OpCode0() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream& out) const override;
  // Not padded or put in lower case by paddedMnemonic, as no operand follows.
  std::string text() const override { return getMnemonic(); }
  uint32_t size() const override { return 1; }
};

#endif
