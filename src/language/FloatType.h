/*
 * Declares the type object through which expression and statement nodes generate float code
 * without naming float instructions themselves. A node such as ForNode calls the same methods
 * whatever its variable's type, and the override chosen here makes the loop work in floats.
 */
#ifndef QV_LANGUAGE_FLOATTYPE_H
#define QV_LANGUAGE_FLOATTYPE_H

#include "language/TypeInfo.h"

// The type of single-precision floats.
class FloatType : public TypeInfo {
public:
  FloatType() : TypeInfo("Float") {}
  ~FloatType() override;

  int getVmType() const override { return -2; }
  const char* getTypeCode() const override { return "@f"; }
  bool isNumeric() const override { return true; }
  bool isFloat() const override { return true; }

  // Gives null when other is null or not numeric, so callers must check the result.
  TypeInfo* arithmeticType(TypeInfo* other) override;

  // Integers and Booleans are converted.
  void emitCoerce(CodeStream& code, TypeInfo* source) override;
  void emitCompare(CodeStream& code) override;
  // Takes the reference from the top of the stack and the value from beneath it.
  void emitStoreRef(CodeStream& code) override;
  void emitLoadRef(CodeStream& code) override;
  void emitStoreField(CodeStream& code, Symbol* field) override;
  void emitLoadField(CodeStream& code, Symbol* field) override;
  void emitAdd(CodeStream& code) override;
  void emitSubtract(CodeStream& code) override;
  void emitMultiply(CodeStream& code) override;
  void emitDivide(CodeStream& code) override;
  void emitExponent(CodeStream& code) override;
  void emitNegate(CodeStream& code) override;
  void emitPushOne(CodeStream& code) override;
  void emitNewArray(CodeStream& code) override;
};

#endif
