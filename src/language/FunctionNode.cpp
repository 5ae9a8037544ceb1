#include "language/FunctionNode.h"

#include "language/TypeInfo.h"
#include "language/VarSymbol.h"

FunctionNode::~FunctionNode() = default;

TypeInfo* FunctionNode::getResultType() const { return mResult ? mResult->getType() : nullptr; }

void FunctionNode::dump(int level) {
  IndentScope scope;
  TypeInfo* type = getResultType();
  listing() << scope.entryIndent() << "FunctionNode " << (mResult ? mResult->getName() : std::string()) << " as "
            << (type ? type->getName() : std::string()) << std::endl;
  ProcNode::dump(level + 1);
}
