#include "language/VarLvalue.h"

#include "language/VarSymbol.h"

VarLvalue::VarLvalue(VarSymbol* variable) : LvalueExpr(variable->getType()), mVariable(variable) {}

VarLvalue::VarLvalue(VarSymbol* variable, TypeInfo* type) : LvalueExpr(type), mVariable(variable) {}

VarLvalue::~VarLvalue() = default;

void VarLvalue::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "VarLvalue " << mVariable->getName() << std::endl;
}
