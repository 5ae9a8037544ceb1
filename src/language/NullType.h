#ifndef QV_LANGUAGE_NULLTYPE_H
#define QV_LANGUAGE_NULLTYPE_H

#include "language/TypeInfo.h"

// The type of the null object: it may be stored into or compared with any
// class type, but combines with nothing itself.
class NullType : public TypeInfo {
public:
  NullType() : TypeInfo("Null") {}
  ~NullType() override;

  int getVmType() const override { return 0; }
  const char* getTypeCode() const override { return "@n"; }
  bool isNull() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;

  void emitCompare(CodeStream& code) override;
};

#endif
