/*
 * Declares the instruction kind with a class operand; make turns a prototype into an instruction
 * for one class.
 */
#ifndef QV_LANGUAGE_OPCLASS_H
#define QV_LANGUAGE_OPCLASS_H

#include "language/OpCode.h"

class ClassSymbol;

// An instruction on a class: the number and the class's 16-bit number.
class OpClass : public OpCode {
public:
  // The symbol defaults to null for prototypes, which list as a bare mnemonic and have no
  // encoding.
  OpClass(uint8_t number, const char* mnemonic, ClassSymbol* symbol = nullptr)
      : OpCode(number, mnemonic), mClass(symbol) {}
  ~OpClass() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream& out) const override;
  std::string text() const override;
  // Has to match VMF: one byte for the number, two for the class.
  uint32_t size() const override { return 3; }
  ClassSymbol* getClassSymbol() const { return mClass; }

private:
  ClassSymbol* mClass;
};

#endif
