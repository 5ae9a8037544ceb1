/*
 * Generates the creation of an object, followed by its Init call if there is one.
 */
#include "language/NewExpr.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/FuncExpr.h"
#include "language/InstructionPrototypes.h"

// The class must not be null, as its type is read for the base; the Init call may be.
NewExpr::NewExpr(ClassSymbol* classSymbol, FuncExpr* initCall)
    : ExprNode(classSymbol->getType()), mClass(classSymbol), mInit(initCall) {}

NewExpr::~NewExpr() = default;

void NewExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "new " << mClass->getName() << std::endl;
  if (mInit) {
    mInit->dump(level + 1);
  } else {
    listing() << scope.entryIndent() << "  (no init())" << std::endl;
  }
}

void NewExpr::xgen(CodeStream& code) {
  // NEWOBJ has no operand of its own, so the class has to be supplied by the instruction before
  // it.
  code.append(OPCODE_B2CPUSH->make(mClass, nullptr));
  code.append(OPCODE_NEWOBJ->make(nullptr, nullptr));
  if (mInit) mInit->gen(code);
}
