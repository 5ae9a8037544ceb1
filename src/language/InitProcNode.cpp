#include "language/InitProcNode.h"

#include "language/InitBodyNode.h"

InitProcNode::InitProcNode(ProcSymbol* procedure) : ProcNode(procedure, nullptr) { setBody(new InitBodyNode); }

InitProcNode::~InitProcNode() = default;
