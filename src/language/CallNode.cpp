#include "language/CallNode.h"

#include "language/ProcSymbol.h"
#include "language/SuperExpr.h"

CallNode::CallNode(FuncExpr* call) : mCall(*call) {}

CallNode::~CallNode() = default;

bool CallNode::isSuperInitCall() const {
  return isInitCall() && dynamic_cast<const SuperExpr*>(mCall.getReceiver()) != nullptr;
}

bool CallNode::isInitCall() const { return mCall.getProcSymbol() && mCall.getProcSymbol()->isInit(); }

void CallNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "CallNode" << std::endl;
  mCall.FuncExpr::dump(level + 1);
}
