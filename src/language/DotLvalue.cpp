#include "language/DotLvalue.h"

#include "language/VarSymbol.h"

DotLvalue::DotLvalue(ExprNode* object, VarSymbol* member)
    : LvalueExpr(member->getType()), mObject(object), mMember(member) {}

DotLvalue::~DotLvalue() = default;

void DotLvalue::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "DotLvalue" << std::endl;
  mObject->dump(level + 1);
  listing() << scope.entryIndent() << "  ." << mMember->getName() << std::endl;
}
