#include "language/ProcNode.h"

#include "language/BodyNode.h"

// The node is tracked before its body is made, so both are entered.
ProcNode::ProcNode(ProcSymbol* procedure) : mProcedure(procedure), mBody(nullptr) { mBody = new BodyNode; }

ProcNode::ProcNode(ProcSymbol* procedure, BodyNode* body) : mProcedure(procedure), mBody(body) {}

ProcNode::~ProcNode() = default;

void ProcNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ProcNode" << std::endl;
  mBody->dump(level + 1);
}
