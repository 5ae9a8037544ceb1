/*
 * Generates and lists a DO loop. The code runs in the order top label, optional top test, body,
 * bottom test or plain jump back, exit label. While the body is generated, an ExitGenInfo
 * publishes the exit label through this node, and a nested ExitNode reads it from there.
 */
#include "language/DoNode.h"

#include "language/CodeStream.h"
#include "language/ExitGenInfo.h"
#include "language/ExprNode.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"
#include "language/StmtTraceBack.h"
#include "language/TypeInfo.h"

#include <memory>

DoNode::~DoNode() = default;

void DoNode::setConditions(ExprNode* top, ExprNode* bottom) {
  mTop = top;
  mBottom = bottom;
}

namespace {

void dumpCondition(const std::string& indent, const char* which, ExprNode* condition, int level) {
  std::ostream& out = dumpStream.getStream();
  out << indent << "  " << which;
  if (!condition) {
    out << " NULL" << std::endl;
    return;
  }
  out << std::endl;
  condition->dump(level);
}

}  // namespace

void DoNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "DoNode" << std::endl;
  dumpCondition(scope.entryIndent(), "top", mTop, level + 1);
  dumpCondition(scope.entryIndent(), "end", mBottom, level + 1);
  mBody.BodyNode::dump(level + 1);
}

void DoNode::xgen(CodeStream& code) {
  auto topLabel = std::make_unique<OpLabel>();
  OpLabel* top = topLabel.get();
  auto exitLabel = std::make_unique<OpLabel>();
  // Must exist before the body is generated, or an EXIT inside it finds no record.
  ExitGenInfo exit(*this, exitLabel.get());
  StmtTraceBack record("DO");
  code.commentLine("DO");
  code.append(std::move(topLabel));
  if (mTop) {
    code.commentLine("WHILE");
    auto bodyLabel = std::make_unique<OpLabel>();
    // A failing condition jumps to the exit; one that holds falls into the body label placed next.
    mTop->getType()->genBranchOn(code, mTop, false, bodyLabel.get(), exitLabel.get());
    code.append(std::move(bodyLabel));
  }
  code.commentLine("DO body");
  mBody.gen(code);
  code.commentLine("LOOP");
  if (mBottom) {
    code.commentLine("WHILE");
    // The sense is reversed here: a condition that holds jumps back, and a failing one falls
    // through to the exit label.
    mBottom->getType()->genBranchOn(code, mBottom, true, top, exitLabel.get());
  } else {
    code.append(OPCODE_GOTO->make(top, nullptr));
  }
  code.append(std::move(exitLabel));
}
