/*
 * Makes a procedure node with an Init body and lists its member initialisers last.
 */
#include "language/InitProcNode.h"

#include "language/InitBodyNode.h"

// The base starts with a null body, replaced at once.
InitProcNode::InitProcNode(ProcSymbol* procedure) : ProcNode(procedure, nullptr) { setBody(new InitBodyNode); }

InitProcNode::~InitProcNode() = default;

void InitProcNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "InitProcNode" << std::endl;
  ProcNode::dump(level + 1);
  listing() << scope.entryIndent() << "privateInit:" << std::endl;
  mPrivateInit.BodyNode::dump(level + 1);
}
