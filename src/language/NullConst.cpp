/*
 * Loads null with a dedicated instruction that is made without operands, so no constant-pool
 * handle is involved.
 */
#include "language/NullConst.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeList.h"

NullConst::NullConst() : ConstExpr(TypeList::getNull()) {}

NullConst::~NullConst() = default;

void NullConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "null" << std::endl;
}

void NullConst::xgen(CodeStream& code) { code.append(OPCODE_LDOCONST_NULL->make(nullptr, nullptr)); }
