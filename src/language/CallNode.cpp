/*
 * Generates a call used as a statement and tells calls of Init apart from others, with those
 * through SUPER as a narrower case.
 */
#include "language/CallNode.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/ProcSymbol.h"
#include "language/StmtTraceBack.h"
#include "language/SuperExpr.h"

// Copies the expression, so call must not be null and later changes to the original do not reach
// this node.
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

void CallNode::xgen(CodeStream& code) {
  StmtTraceBack record("CALL");
  code.commentLine("CALL");
  mCall.gen(code);
  // A procedure with a result type leaves a value that no one uses; without the POP it would stay
  // on the stack.
  if (mCall.getProcSymbol()->getType()) {
    code.append(OPCODE_POP->make(nullptr, nullptr));
    code.comment("discard function result");
  }
}
