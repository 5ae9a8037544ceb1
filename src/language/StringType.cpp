#include "language/StringType.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/Symbol.h"

StringType::~StringType() = default;

TypeInfo* StringType::arithmeticType(TypeInfo* other) { return other && other->isString() ? other : nullptr; }

void StringType::emitCompare(CodeStream& code) { code.append(OPCODE_STRCMP->make(nullptr, nullptr)); }
void StringType::emitStoreRef(CodeStream& code) { code.append(OPCODE_SETSREF->make(nullptr, nullptr)); }
void StringType::emitLoadRef(CodeStream& code) { code.append(OPCODE_GETSREF->make(nullptr, nullptr)); }
void StringType::emitStoreField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_SETSFIELD->make(field, nullptr));
}
void StringType::emitLoadField(CodeStream& code, Symbol* field) {
  code.append(OPCODE_GETSFIELD->make(field, nullptr));
}
void StringType::emitNewArray(CodeStream& code) { code.append(OPCODE_NEWSARRAY->make(nullptr, nullptr)); }
