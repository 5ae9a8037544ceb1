/*
 * Generates an IF as a chain of tests in source order, so the first clause that holds wins. A
 * failed test goes to that clause's own "next" label, where the following clause starts, and a
 * finished body jumps to the one end label all clauses share.
 */
#include "language/IfNode.h"

#include "language/BodyNode.h"
#include "language/CodeStream.h"
#include "language/ExprNode.h"
#include "language/IfClause.h"
#include "language/IfStmtTraceBack.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"
#include "language/TypeInfo.h"

#include <memory>

IfNode::~IfNode() = default;

void IfNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "IfNode" << std::endl;
  for (IfClause* clause : mClauses) clause->dump(level + 1);
}

void IfNode::xgen(CodeStream& code) {
  auto endLabel = std::make_unique<OpLabel>();
  // Keeps the label reachable as a jump target after its ownership moves to the stream at the end.
  OpLabel* end = endLabel.get();
  code.commentLine("IF");
  int32_t number = 1;
  for (IfClause* clause : mClauses) {
    ExprNode* condition = clause->getCondition();
    std::unique_ptr<OpLabel> next;
    if (condition) {
      IfStmtTraceBack record("IF", number, "condition");
      auto then = std::make_unique<OpLabel>();
      next = std::make_unique<OpLabel>();
      // Passing false asks for a jump when the condition fails, so a true condition falls through
      // into the body.
      condition->getType()->genBranchOn(code, condition, false, then.get(), next.get());
      code.commentLine("THEN");
      code.append(std::move(then));
    }
    const char* name = number == 1 ? "IF clause" : condition ? "ELSE IF clause" : "ELSE clause";
    IfStmtTraceBack record("IF", number, name);
    clause->getBody()->gen(code);
    // The last body needs no jump.
    if (clause != mClauses.back()) code.append(OPCODE_GOTO->make(end, nullptr));
    if (condition) {
      code.commentLine("ELSE IF");
      code.append(std::move(next));
    } else {
      code.commentLine("ELSE");
    }
    ++number;
  }
  code.append(std::move(endLabel));
  code.commentLine("END IF");
}
