#ifndef QV_LANGUAGE_VARSYMBOL_H
#define QV_LANGUAGE_VARSYMBOL_H

#include "language/Symbol.h"

// A field, a variable or a parameter.
class VarSymbol : public Symbol {
public:
  VarSymbol(std::string name, TypeInfo* type) : Symbol(std::move(name), type) {}
  ~VarSymbol() override;
  int getCategory() const override { return 0; }
  // One FL chunk: its type code, element type code 0, the definition flag.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;
};

// A variable of the Array type with elements of another type.
class ArraySymbol : public VarSymbol {
public:
  ArraySymbol(std::string name, TypeInfo* arrayType, TypeInfo* elementType)
      : VarSymbol(std::move(name), arrayType), mElementType(elementType) {}
  ~ArraySymbol() override;
  TypeInfo* getElementType() const { return mElementType; }
  // One FL chunk with the element type's code as the element type code.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;

private:
  TypeInfo* mElementType;
};

#endif
