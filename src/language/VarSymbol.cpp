/*
 * Ties a name to its type: walking the symbol walks that type, and writing it emits one field
 * record with the type's code.
 */
#include "language/VarSymbol.h"

#include "assets/VmfClassWriters.h"
#include "language/TypeInfo.h"

VarSymbol::VarSymbol(std::string name, TypeInfo* type, int token)
    : Symbol(std::move(name), type, token, kFieldCategory) {}

VarSymbol::~VarSymbol() = default;

bool VarSymbol::walk(ClassWalker& walker, int kind, bool isPublic) {
  // A variable without a type has no class to walk and answers true.
  return getType() ? getType()->walk(walker, kind, isPublic) : true;
}

void VarSymbol::dump(int) {
  IndentScope scope;
  dumpStream.getStream() << scope.entryIndent() << getName() << " as " << (getType() ? getType()->getName() : "")
                         << std::endl;
}

bool VarSymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  FieldWriter field(parent, memberRecord(), vmfTypeCode(getType()), 0, definition);
  return field.write();
}
