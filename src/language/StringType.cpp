#include "language/StringType.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/Symbol.h"

StringType::~StringType() = default;

TypeInfo* StringType::arithmeticType(TypeInfo* other) { return other && other->isString() ? other : nullptr; }

// The machine's STRCMP compares the top string with the one below it, the
// other way round from the integer and float compares; the swap gives the
// left operand first, so that a negative result means left sorts first.
void StringType::emitCompare(CodeStream& code) {
  code.append(OPCODE_SWAP->make(nullptr, nullptr));
  code.append(OPCODE_STRCMP->make(nullptr, nullptr));
}
void StringType::emitStoreRef(CodeStream& code) { code.append(OPCODE_SETSREF->make(nullptr, nullptr)); }
void StringType::emitLoadRef(CodeStream& code) { code.append(OPCODE_GETSREF->make(nullptr, nullptr)); }
void StringType::emitStoreField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_SETSFIELD->make(field, nullptr));
}
void StringType::emitLoadField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_GETSFIELD->make(field, nullptr));
}
void StringType::emitNewArray(CodeStream& code) { code.append(OPCODE_NEWSARRAY->make(nullptr, nullptr)); }
