/*
 * Supplies the comparison and array instructions for handler values, and accepts only another
 * handler as the partner in an operation, answering null otherwise.
 */
#include "language/HandlerType.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"

HandlerType::~HandlerType() = default;

TypeInfo* HandlerType::arithmeticType(TypeInfo* other) { return other && other->isHandler() ? this : nullptr; }

void HandlerType::emitCompare(CodeStream& code) { code.append(OPCODE_HCMP->make(nullptr, nullptr)); }
void HandlerType::emitNewArray(CodeStream& code) { code.append(OPCODE_NEWOARRAY->make(nullptr, nullptr)); }
