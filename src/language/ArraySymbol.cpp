/*
 * Builds array variables, whose own type is the shared Array type, so walking and writing take the
 * class or type code from the element type.
 */
#include "language/ArraySymbol.h"

#include "assets/VmfClassWriters.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

ArraySymbol::ArraySymbol(std::string name, TypeInfo* elementType, int token)
    : VarSymbol(std::move(name), TypeList::getArray(), token), mElementType(elementType) {}

ArraySymbol::~ArraySymbol() = default;

bool ArraySymbol::walk(ClassWalker& walker, int kind, bool isPublic) {
  // Without an element type there is nothing to visit; returning false would stop the whole walk.
  return mElementType ? mElementType->walk(walker, kind, isPublic) : true;
}

bool ArraySymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  FieldWriter field(parent, memberRecord(), vmfTypeCode(getType()), vmfTypeCode(mElementType), definition);
  return field.write();
}
