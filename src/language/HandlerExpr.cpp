/*
 * Builds a handler value by generating the object and then letting the object's own node emit the
 * binding to the method.
 */
#include "language/HandlerExpr.h"

#include "language/CodeStream.h"
#include "language/ProcSymbol.h"
#include "language/TypeList.h"

HandlerExpr::HandlerExpr(ExprNode* object, ProcSymbol* procedure)
    : ExprNode(TypeList::getHandler()), mObject(object), mProcedure(procedure) {}

HandlerExpr::~HandlerExpr() = default;

void HandlerExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "HandlerExpr" << std::endl;
  mObject->dump(level + 1);
  listing() << scope.entryIndent() << "  " << mProcedure->getName() << std::endl;
}

void HandlerExpr::xgen(CodeStream& code) {
  mObject->gen(code);
  // The object's code must already have been emitted, so this follows gen.
  mObject->genHandlerValue(code, mProcedure);
}
