#include "language/ProcSymbol.h"

#include "assets/VmfClassWriters.h"
#include "language/VarSymbol.h"

ProcSymbol::~ProcSymbol() = default;

bool ProcSymbol::writeVMF(ChuffChunkWriter& parent, bool definition) {
  VmfMethodRecord method;
  method.mMember = memberRecord();
  method.mReturnTypeCode = vmfTypeCode(getType());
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
