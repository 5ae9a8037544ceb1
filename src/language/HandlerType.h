#ifndef QV_LANGUAGE_HANDLERTYPE_H
#define QV_LANGUAGE_HANDLERTYPE_H

#include "language/TypeInfo.h"

// The type of handler values (a method bound to an object).
class HandlerType : public TypeInfo {
public:
  HandlerType() : TypeInfo("Handler") {}
  ~HandlerType() override;

  int getVmType() const override { return -5; }
  const char* getTypeCode() const override { return "@h"; }
  bool isHandler() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;

  void emitCompare(CodeStream& code) override;
  void emitNewArray(CodeStream& code) override;
};

#endif
