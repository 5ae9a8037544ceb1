#ifndef QV_LANGUAGE_OPCOMMENT_H
#define QV_LANGUAGE_OPCOMMENT_H

#include "language/OpCode.h"

// A comment line of the listing: no bytes, listed as "//", two blanks and
// its text.
class OpComment : public OpCode {
public:
  OpComment(uint8_t number, const char* mnemonic, std::string line = std::string())
      : OpCode(number, mnemonic), mLine(std::move(line)) {}
  ~OpComment() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream&) const override { return true; }
  void print(std::ostream& out) const override;
  std::string text() const override;
  uint32_t size() const override { return 0; }

private:
  std::string mLine;
};

#endif
