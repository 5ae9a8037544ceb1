/*
 * Generates an EXIT by walking outward from the enclosing node, letting each statement passed
 * discard its stack values, then jumping to the label in the target's exit record.
 */
#include "language/ExitNode.h"

#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/ExitGenInfo.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"
#include "language/StmtTraceBack.h"

ExitNode::~ExitNode() = default;

void ExitNode::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ExitNode for " << (mTarget ? mTarget->getText() : std::string()) << std::endl;
}

void ExitNode::xgen(CodeStream& code) {
  StmtTraceBack record("EXIT");
  code.commentLine("EXIT");
  // Stops short of the target, whose own values are dropped after its exit label, as ForNode does.
  for (TreeNode* node = getEnclosing(); node != mTarget; node = node->getEnclosing()) {
    if (!node) {
      codeGenFailed("node != NULL");
      return;
    }
    node->xgenexit(code);
  }
  // The record is there just while the target's code is being generated.
  ExitGenInfo* egi = mTarget ? mTarget->getEgi() : nullptr;
  if (!egi) {
    codeGenFailed("egi != NULL");
    return;
  }
  code.append(OPCODE_GOTO->make(egi->getExitLabel(), nullptr));
}
