#include "language/VarSymbol.h"

#include "assets/VmfClassWriters.h"

VarSymbol::~VarSymbol() = default;
ArraySymbol::~ArraySymbol() = default;

bool VarSymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  FieldWriter field(parent, memberRecord(), vmfTypeCode(getType()), 0, definition);
  return field.write();
}

bool ArraySymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  FieldWriter field(parent, memberRecord(), vmfTypeCode(getType()), vmfTypeCode(mElementType), definition);
  return field.write();
}
