#include "language/ProcNode.h"

#include "language/BodyNode.h"

// The node is tracked before its body is made, so both are entered.
ProcNode::ProcNode(ProcSymbol* procedure) : mProcedure(procedure), mBody(nullptr) { mBody = new BodyNode; }

ProcNode::~ProcNode() = default;

void ProcNode::gen(CodeStream& code) {
  if (mBody) mBody->gen(code);
}
