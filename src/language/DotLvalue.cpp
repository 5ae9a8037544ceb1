/*
 * Generates the load, reference and store of an object's data member, each evaluating the object
 * first. Load and store let the member's type choose the instruction, while the reference form
 * uses one opcode for every type.
 */
#include "language/DotLvalue.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeInfo.h"
#include "language/VarSymbol.h"

DotLvalue::DotLvalue(ExprNode* object, VarSymbol* member)
    : LvalueExpr(member->getType()), mObject(object), mMember(member) {}

DotLvalue::~DotLvalue() = default;

void DotLvalue::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "DotLvalue" << std::endl;
  mObject->dump(level + 1);
  listing() << scope.entryIndent() << "  ." << mMember->getName() << std::endl;
}

void DotLvalue::xgen(CodeStream& code) {
  mObject->gen(code);
  mMember->getType()->emitLoadField(code, mMember);
}

void DotLvalue::xgenl(CodeStream& code) {
  mObject->gen(code);
  code.append(OPCODE_LDRFIELD->make(mMember, nullptr));
}

// The object goes on last, so the value to store must already be on the stack.
void DotLvalue::xgenset(CodeStream& code) {
  mObject->gen(code);
  mMember->getType()->emitStoreField(code, mMember);
}
