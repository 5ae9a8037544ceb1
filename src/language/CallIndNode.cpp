/*
 * Generates EXEC, recording the statement for tracebacks while its code is made.
 */
#include "language/CallIndNode.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/LvalueExpr.h"
#include "language/StmtTraceBack.h"

CallIndNode::~CallIndNode() = default;

void CallIndNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "CallIndNode" << std::endl;
  mHandler->dump(level + 1);
}

void CallIndNode::xgen(CodeStream& code) {
  StmtTraceBack record("EXEC");
  code.commentLine("CALL handler");
  // The handler value must be on the stack before INVOKEINDIRECT, which takes its target from
  // there.
  mHandler->gen(code);
  code.append(OPCODE_INVOKEINDIRECT->make(nullptr, nullptr));
}
