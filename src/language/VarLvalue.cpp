/*
 * Generates the code that loads, addresses or stores a variable held as a field of the procedure's
 * frame. Each access first writes a trace line and fetches the frame, then adds the field
 * instruction; for loads and stores the variable's own type emits that instruction.
 */
#include "language/VarLvalue.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeInfo.h"
#include "language/VarSymbol.h"

VarLvalue::VarLvalue(VarSymbol* variable) : LvalueExpr(variable->getType()), mVariable(variable) {}

// The expression may be given another type than the variable's; loads and stores still go by the
// variable's type.
VarLvalue::VarLvalue(VarSymbol* variable, TypeInfo* type) : LvalueExpr(type), mVariable(variable) {}

VarLvalue::~VarLvalue() = default;

void VarLvalue::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "VarLvalue " << mVariable->getName() << std::endl;
}

namespace {

// Writes the trace line naming the variable; the frame follows.
void frameAccess(CodeStream& code, const char* operation, const VarSymbol& variable) {
  IndentScope scope;
  codeGenTrace.getStream() << scope.entryIndent() << "VarLvalue::" << operation << " for " << variable.getName()
                           << std::endl;
  code.append(OPCODE_GETFRAME->make(nullptr, nullptr));
}

}  // namespace

void VarLvalue::xgen(CodeStream& code) {
  frameAccess(code, "xgen", *mVariable);
  mVariable->getType()->emitLoadField(code, mVariable);
}

void VarLvalue::xgenl(CodeStream& code) {
  frameAccess(code, "xgenl", *mVariable);
  code.append(OPCODE_LDRFIELD->make(mVariable, nullptr));
}

void VarLvalue::xgenset(CodeStream& code) {
  frameAccess(code, "xgenset", *mVariable);
  mVariable->getType()->emitStoreField(code, mVariable);
}
