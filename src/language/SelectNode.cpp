/*
 * Generates SELECT as a chain of tests over one selector value that stays on the stack. Each
 * clause compares copies of that value with its own values, then runs its body or falls to the
 * next clause. Every path meets at the exit label, where xgenexit pops the selector, so the stack
 * is level afterwards.
 */
#include "language/SelectNode.h"

#include "language/CaseClause.h"
#include "language/CodeStream.h"
#include "language/ExitGenInfo.h"
#include "language/ExprList.h"
#include "language/ExprNode.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"
#include "language/SelectStmtTraceBack.h"
#include "language/TypeInfo.h"

#include <memory>

SelectNode::~SelectNode() = default;

void SelectNode::dump(int level) {
  IndentScope scope;
  const std::string& indent = scope.entryIndent();
  listing() << indent << "SelectNode" << std::endl;
  mSelector->dump(level + 1);
  for (CaseClause* clause : mClauses) {
    listing() << indent;
    bool first = true;
    for (ExprNode* value : *clause->getValues()) {
      listing() << (first ? "case" : ",") << " ";
      first = false;
      value->dump(level + 1);
    }
    listing() << ":" << std::endl;
    clause->getBody()->BodyNode::dump(level + 1);
  }
}

void SelectNode::xgen(CodeStream& code) {
  // The clauses were opened before this node was made: link the chain of
  // enclosing statements through it, so an EXIT from a clause passes here.
  if (!mClauses.empty()) {
    // Read the outer statement before the loop overwrites it; afterwards the first clause would
    // name this node as its own encloser.
    setEnclosing(mClauses.front()->getEnclosing());
    for (CaseClause* clause : mClauses) clause->setEnclosing(this);
  }
  auto exitLabel = std::make_unique<OpLabel>();
  // The raw pointer stays usable as a jump target after the label itself is moved into the stream.
  OpLabel* exitTarget = exitLabel.get();
  ExitGenInfo exit(*this, exitTarget);
  TypeInfo* type = mSelector->getType();
  code.commentLine("SELECT");
  mSelector->gen(code);
  int32_t number = 1;
  for (CaseClause* clause : mClauses) {
    auto matchLabel = std::make_unique<OpLabel>();
    auto nextLabel = std::make_unique<OpLabel>();
    {
      // The inner block ends this record before the "clause" record for the body begins.
      SelectStmtTraceBack record("SELECT", number, "values");
      code.commentLine("CASE");
      ExprList* values = clause->getValues();
      for (auto value = values->begin(); value != values->end(); ++value) {
        // The comparison uses up a copy, leaving the selector for later values and clauses.
        code.append(OPCODE_DUP->make(nullptr, nullptr));
        genCoerced(code, type, *value);
        type->emitCompare(code);
        // For CASE 1, 2 and selector 2, the first test does not jump, and the last finds equality
        // and falls into the body. Only the last value may jump to the next clause.
        if (value + 1 != values->end()) {
          code.append(OPCODE_IFEQ->make(matchLabel.get(), nullptr));
        } else {
          code.append(OPCODE_IFNE->make(nextLabel.get(), nullptr));
        }
      }
    }
    SelectStmtTraceBack record("SELECT", number, "clause");
    code.commentLine("CASE body");
    code.append(std::move(matchLabel));
    clause->getBody()->gen(code);
    code.append(OPCODE_GOTO->make(exitTarget, nullptr));
    code.append(std::move(nextLabel));
    ++number;
  }
  code.append(std::move(exitLabel));
  xgenexit(code);
}

void SelectNode::xgenexit(CodeStream& code) {
  code.append(OPCODE_POP->make(nullptr, nullptr));
  code.comment("remove SELECT value");
}
