#include "language/SuperExpr.h"

#include "language/VarLvalue.h"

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
