#ifndef QV_LANGUAGE_INTEGERTYPE_H
#define QV_LANGUAGE_INTEGERTYPE_H

#include "language/TypeInfo.h"

// The type of 32-bit integers.
class IntegerType : public TypeInfo {
public:
  IntegerType() : TypeInfo("Integer") {}
  ~IntegerType() override;

  int getVmType() const override { return -1; }
  const char* getTypeCode() const override { return "@i"; }
  bool isNumeric() const override { return true; }
  bool isIntegral() const override { return true; }
  bool isInteger() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
  TypeInfo* assignType(TypeInfo* source) override;
  TypeInfo* logicalType(TypeInfo* other) override;
};

#endif
