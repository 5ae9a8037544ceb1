#ifndef QV_LANGUAGE_BOOLEANTYPE_H
#define QV_LANGUAGE_BOOLEANTYPE_H

#include "language/TypeInfo.h"

// The type of truth values. Its code is -8: the virtual machine holds
// booleans as integers and uses -6 and -7 for other things.
class BooleanType : public TypeInfo {
public:
  BooleanType() : TypeInfo("Boolean") {}
  ~BooleanType() override;

  int getVmType() const override { return -8; }
  const char* getTypeCode() const override { return "@b"; }
  bool isIntegral() const override { return true; }
  bool isBoolean() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
  TypeInfo* assignType(TypeInfo* source) override;
  TypeInfo* logicalType(TypeInfo* other) override;
};

#endif
