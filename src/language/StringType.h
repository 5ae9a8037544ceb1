/*
 * Supplies the string versions of type checks and instructions. Operations it does not override
 * keep TypeInfo's behaviour, so multiplying strings is reported as illegal.
 */
#ifndef QV_LANGUAGE_STRINGTYPE_H
#define QV_LANGUAGE_STRINGTYPE_H

#include "language/TypeInfo.h"

// The type of strings; + concatenates two of them.
class StringType : public TypeInfo {
public:
  StringType() : TypeInfo("String") {}
  ~StringType() override;

  int getVmType() const override { return -4; }
  const char* getTypeCode() const override { return "@s"; }
  bool isString() const override { return true; }

  // Null unless the other type is a string; the inherited assignType and compareType give the same
  // answer.
  TypeInfo* arithmeticType(TypeInfo* other) override;

  void emitCompare(CodeStream& code) override;
  void emitStoreRef(CodeStream& code) override;
  void emitLoadRef(CodeStream& code) override;
  void emitStoreField(CodeStream& code, Symbol* field) override;
  void emitLoadField(CodeStream& code, Symbol* field) override;
  void emitNewArray(CodeStream& code) override;
};

#endif
