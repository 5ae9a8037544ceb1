/*
 * Generates access to the object under construction by pushing the current frame and loading the
 * Init procedure's this variable from it as a field.
 */
#include "language/ThisExpr.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/InitProcNode.h"
#include "language/InitProcSymbol.h"
#include "language/InstructionPrototypes.h"
#include "language/VarSymbol.h"

ThisExpr::ThisExpr(ClassSymbol* classSymbol) : ExprNode(classSymbol->getType()), mClass(classSymbol) {}

ThisExpr::~ThisExpr() = default;

// Walks from class to Init symbol to Init node, and gives null when the class has no Init or the
// Init has no node.
VarSymbol* ThisExpr::getThisSymbol() const {
  InitProcSymbol* init = mClass->getInitProc();
  InitProcNode* node = init ? init->getInitNode() : nullptr;
  return node ? node->getThisVar() : nullptr;
}

void ThisExpr::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "THIS (generated)" << std::endl;
}

void ThisExpr::xgen(CodeStream& code) {
  code.append(OPCODE_GETFRAME->make(nullptr, nullptr));
  code.append(OPCODE_GETOFIELD->make(getThisSymbol(), nullptr));
}
