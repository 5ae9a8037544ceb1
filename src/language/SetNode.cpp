/*
 * Generates an assignment in two steps that must keep their order: the converted value goes on the
 * stack, then the target's genset stores it.
 */
#include "language/SetNode.h"

#include "language/CodeStream.h"
#include "language/GenCoerced.h"
#include "language/LvalueExpr.h"
#include "language/StmtTraceBack.h"

SetNode::~SetNode() = default;

void SetNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "SetNode" << std::endl;
  mTarget->dump(level + 1);
  mValue->dump(level + 1);
}

void SetNode::xgen(CodeStream& code) {
  StmtTraceBack record("SET");
  code.commentLine("SET");
  genCoerced(code, mTarget->getType(), mValue);
  mTarget->genset(code);
}
