/*
 * Emits a procedure call as a single instruction, whose kind follows from the procedure type; the
 * arguments must be on the stack before emitCall appends it.
 */
#include "language/ProcType.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/ProcSymbol.h"

ProcType::~ProcType() = default;
UserProcType::~UserProcType() = default;
BuiltinProcType::~BuiltinProcType() = default;

void UserProcType::emitCall(CodeStream& code, ProcSymbol* procedure) {
  code.append(OPCODE_INVOKE->make(procedure, nullptr));
}

void BuiltinProcType::emitCall(CodeStream& code, ProcSymbol* procedure) {
  code.append(OPCODE_INVOKEBUILTIN->make(procedure, nullptr));
}
