/*
 * Ties a procedure's name, result type and parameters to the body node that generates its code.
 * The constructor picks the node's kind once; gen and dump then hand over to it, while walk and
 * writeVMF work from the signature.
 */
#include "language/ProcSymbol.h"

#include "assets/VmfClassWriters.h"
#include "language/FunctionNode.h"
#include "language/InitProcNode.h"
#include "language/IndentScope.h"
#include "language/TypeInfo.h"
#include "language/VarSymbol.h"

namespace {
const char kInitName[] = "init";
}

ProcSymbol::ProcSymbol(std::string name, TypeInfo* resultType, int token)
    : Symbol(std::move(name), resultType, token, kProcedureCategory), mBody(nullptr) {
  // The result type is tested first, so a function named "init" still gets a FunctionNode. The
  // name comparison is case-sensitive: a sub named "Init" gets a plain ProcNode.
  if (resultType) {
    mBody = new FunctionNode(this);
  } else if (getName() == kInitName) {
    mBody = new InitProcNode(this);
  } else {
    mBody = new ProcNode(this);
  }
}

ProcSymbol::~ProcSymbol() = default;

void ProcSymbol::gen(CodeStream& code) { mBody->gen(code); }

void ProcSymbol::dump(int level) {
  {
    IndentScope scope;
    std::ostream& out = dumpStream.getStream();
    out << scope.entryIndent();
    if (getType()) {
      out << "function " << getName() << "() as " << getType()->getName() << std::endl;
    } else {
      out << "sub " << getName() << "()" << std::endl;
    }
  }
  mBody->dump(level);
}

bool ProcSymbol::walk(ClassWalker& walker, int, bool) {
  constexpr int kResultKind = 3;
  constexpr int kParameterKind = 4;
  // The first type whose walk returns false ends the whole walk, and the remaining parameters are
  // not visited.
  if (getType() && !getType()->walk(walker, kResultKind, isPublic())) return false;
  for (VarSymbol* param : mParams) {
    if (param->getType() && !param->getType()->walk(walker, kParameterKind, isPublic())) return false;
  }
  return true;
}

bool ProcSymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  VmfMethodRecord method;
  method.mMember = memberRecord();
  method.mReturnTypeCode = vmfTypeCode(getType());
  // Zero until setCodeOffset has been called, so a definition has to be written after its code has
  // been placed.
  method.mCodeOffset = mCodeOffset;
  for (const VarSymbol* param : mParams) {
    VmfParameterRecord record;
    record.mMember = param->memberRecord();
    record.mTypeCode = vmfTypeCode(param->getType());
    method.mParameters.push_back(record);
  }
  if (definition) return DefinedMethodWriter(parent, method).write();
  return ReferencedMethodWriter(parent, method).write();
}
