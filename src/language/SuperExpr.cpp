/*
 * Generates SUPER as the current object, and binds calls and handler values to the method symbol
 * given. Plain use goes through the receiver's own gen, while genInvoke and genHandlerValue emit
 * their instructions without generating the receiver.
 */
#include "language/SuperExpr.h"

#include "language/ClassSymbol.h"
#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/ProcSymbol.h"
#include "language/UserType.h"
#include "language/VarLvalue.h"

// The receiver must not be null, as its type becomes this node's type.
SuperExpr::SuperExpr(ExprNode* receiver) : ExprNode(receiver->getType()), mReceiver(receiver) {}

// The node is tracked before its receiver is made, so both are entered.
SuperExpr::SuperExpr(TypeInfo* type, VarSymbol* variable) : ExprNode(type), mReceiver(nullptr) {
  mReceiver = new VarLvalue(variable);
}

SuperExpr::~SuperExpr() = default;

void SuperExpr::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "SuperExpr" << std::endl;
}

void SuperExpr::xgen(CodeStream& code) { mReceiver->gen(code); }

void SuperExpr::genInvoke(CodeStream& code, ProcSymbol* method) {
  // Only a user type has a class symbol to push; another type is reported and no call is emitted.
  auto type = dynamic_cast<UserType*>(getType());
  if (!type) {
    codeGenFailed("supertype");
    return;
  }
  code.append(OPCODE_B2CPUSH->make(type->getClassSymbol(), nullptr));
  code.append(OPCODE_INVOKESTATIC->make(method, nullptr));
  code.comment("super.method");
}

void SuperExpr::genHandlerValue(CodeStream& code, ProcSymbol* method) {
  code.append(OPCODE_BUILDSUPERHANDLER->make(method, nullptr));
  code.comment("construct super.handler value");
}
