#ifndef QV_LANGUAGE_ARRAYTYPE_H
#define QV_LANGUAGE_ARRAYTYPE_H

#include "language/TypeInfo.h"

// The type of every array; an array variable records its element type itself.
// Arrays are never combined, assigned or compared as a whole.
class ArrayType : public TypeInfo {
public:
  ArrayType() : TypeInfo("Array") {}
  ~ArrayType() override;

  int getVmType() const override { return -3; }
  const char* getTypeCode() const override { return "@a"; }
  bool isArray() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
};

#endif
