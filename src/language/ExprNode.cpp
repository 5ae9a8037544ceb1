#include "language/ExprNode.h"

#include "language/CodeStream.h"

ExprNode::~ExprNode() = default;

void ExprNode::genOperator(CodeStream&) {}

void ExprNode::genInvoke(CodeStream&, ProcSymbol*) {}

void ExprNode::genHandlerValue(CodeStream&, ProcSymbol*) {}

void ExprNode::genAsExponent(CodeStream&, ExprNode*) {}

void ExprNode::genBranch(CodeStream&, bool, OpLabel*, OpLabel*) {}
