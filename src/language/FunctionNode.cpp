/*
 * Gives a function's tree its result type and exit code, both taken from the result variable.
 * Until that variable is set, the type is null and the exit code loads no value before its return.
 */
#include "language/FunctionNode.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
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

void FunctionNode::xgenexit(CodeStream& code) {
  // The frame must come first, since the result variable is loaded as a field of it.
  code.append(OPCODE_GETFRAME->make(nullptr, nullptr));
  if (mResult && mResult->getType()) {
    mResult->getType()->emitLoadField(code, mResult);
    code.comment("push return-value variable");
  }
  code.append(OPCODE_RETURN->make(nullptr, nullptr));
  code.comment("end function");
}
