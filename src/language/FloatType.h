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

  TypeInfo* arithmeticType(TypeInfo* other) override;
};

#endif
