/*
 * Offers no arithmetic type for null, whatever the other operand is, and compares through OCMP.
 */
#include "language/NullType.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"

NullType::~NullType() = default;

TypeInfo* NullType::arithmeticType(TypeInfo*) { return nullptr; }

void NullType::emitCompare(CodeStream& code) { code.append(OPCODE_OCMP->make(nullptr, nullptr)); }
