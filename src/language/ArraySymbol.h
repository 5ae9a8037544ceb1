#ifndef QV_LANGUAGE_ARRAYSYMBOL_H
#define QV_LANGUAGE_ARRAYSYMBOL_H

#include "language/VarSymbol.h"

// A variable of the Array type; it records the type of its elements.
class ArraySymbol : public VarSymbol {
public:
  ArraySymbol(std::string name, TypeInfo* elementType, int token);
  ~ArraySymbol() override;

  TypeInfo* getElementType() const { return mElementType; }
  // Walks the class of its element type.
  bool walk(ClassWalker& walker, int kind, bool isPublic) override;
  // One FL chunk with the element type's code as the element type code.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;

private:
  TypeInfo* mElementType;
};

#endif
