#ifndef QV_LANGUAGE_OPSYMBOL_H
#define QV_LANGUAGE_OPSYMBOL_H

#include "language/OpCode.h"

class Symbol;

// An instruction on a member: the number and the member's 16-bit ID, which
// the loader renumbers through the patch tables.
class OpSymbol : public OpCode {
public:
  OpSymbol(uint8_t number, const char* mnemonic, Symbol* symbol = nullptr) : OpCode(number, mnemonic), mSymbol(symbol) {}
  ~OpSymbol() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  // A field's ID goes to patch list 1, a method's to patch list 0, with the
  // number of the class that owns the member.
  void addPatches(CodeStream& code) const override;
  bool VMF(ChuffOStream& out) const override;
  std::string text() const override;
  uint32_t size() const override { return 3; }
  Symbol* getSymbol() const { return mSymbol; }

private:
  Symbol* mSymbol;
};

#endif
