/*
 * Links a procedure to its local scope, whose variables become the parameters when the scope is
 * set. A null result type makes the procedure print as a sub, any other as a function.
 */
#include "language/UserProcSymbol.h"

#include "language/GeneralSymbolTable.h"
#include "language/ProcNode.h"
#include "language/TypeInfo.h"
#include "language/VarSymbol.h"

UserProcSymbol::UserProcSymbol(std::string name, TypeInfo* resultType, int token, GeneralSymbolTable* scope)
    : ProcSymbol(std::move(name), resultType, token) {
  if (scope) setScope(scope);
}

UserProcSymbol::~UserProcSymbol() = default;

void UserProcSymbol::dump(int level) {
  IndentScope scope;
  std::ostream& out = dumpStream.getStream();
  const char* kind = getType() ? "function" : "sub";
  out << scope.entryIndent() << kind << " " << getName() << "()";
  if (getType()) out << " as " << getType()->getName();
  out << std::endl;
  if (mScope) mScope->dump(level + 1);
  getBody()->dump(level + 1);
  out << scope.entryIndent() << "end " << kind << std::endl;
}

// Parameters are appended to those already there, so set a filled scope once; variables added to
// it later do not become parameters.
void UserProcSymbol::setScope(GeneralSymbolTable* scope) {
  mScope = scope;
  if (!scope) return;
  bool first = true;
  for (Symbol* symbol : *scope) {
    bool skip = first && symbol->nameEquals("this");
    first = false;
    if (skip) continue;
    if (auto param = dynamic_cast<VarSymbol*>(symbol)) addParam(param);
  }
}
