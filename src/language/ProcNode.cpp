/*
 * Generates the code of one procedure between two trace lines. The method label comes first, then
 * the creation of the stack frame, the body, the exit label and the return sequence. The return
 * goes through the virtual xgenexit, so a derived node can end differently while the rest of the
 * sequence stays the same.
 */
#include "language/ProcNode.h"

#include "language/BodyNode.h"
#include "language/ClassSymbol.h"
#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/ExitGenInfo.h"
#include "language/InstructionPrototypes.h"
#include "language/MethodLabel.h"
#include "language/OpLabel.h"
#include "language/ProcSymbol.h"
#include "language/ProcTraceBack.h"

// The node is tracked before its body is made, so both are entered.
ProcNode::ProcNode(ProcSymbol* procedure) : mProcedure(procedure), mBody(nullptr) { mBody = new BodyNode; }

ProcNode::ProcNode(ProcSymbol* procedure, BodyNode* body) : mProcedure(procedure), mBody(body) {}

ProcNode::~ProcNode() = default;

void ProcNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ProcNode" << std::endl;
  mBody->dump(level + 1);
}

void ProcNode::xgen(CodeStream& code) {
  const std::string frameName = mFrameClass ? mFrameClass->getName() : std::string();
  const std::string name = "ProcNode for " + frameName;
  IndentScope scope;
  codeGenTrace.getStream() << scope.entryIndent() << "Entering " << name << std::endl;
  {
    // The inner block ends the record's life before the "Leaving" line is written, so it covers
    // the generation alone.
    ProcTraceBack record(mFrameClass);
    generate(code, frameName);
  }
  codeGenTrace.getStream() << scope.entryIndent() << "Leaving  " << name << std::endl;
}

void ProcNode::generate(CodeStream& code, const std::string& frameName) {
  // Without its frame class the method cannot make its stack frame: it is
  // reported and left out.
  if (!mFrameClass) {
    codeGenFailed("frame class");
    return;
  }
  auto exitLabel = std::make_unique<OpLabel>();
  // Takes a plain pointer to the exit label while this method still owns it; the label object
  // stays the same when it is moved into the stream below.
  ExitGenInfo exit(*this, exitLabel.get());
  code.commentLine("SUB/FUNCTION prolog");
  code.append(std::make_unique<MethodLabel>(frameName, mProcedure));
  // The frame must be created and set before the body is generated, because the body's code
  // reaches its variables through it.
  code.append(OPCODE_B2CPUSH->make(mFrameClass, nullptr));
  code.comment("create new stack-frame object");
  code.append(OPCODE_NEWOBJ->make(nullptr, nullptr));
  code.append(OPCODE_SETFRAME->make(nullptr, nullptr));
  code.comment("let getframe see it");
  mBody->gen(code);
  code.append(std::move(exitLabel));
  code.comment("jump here to exit sub/function");
  xgenexit(code);
}

void ProcNode::xgenexit(CodeStream& code) {
  code.append(OPCODE_RETURN->make(nullptr, nullptr));
  code.comment("end sub");
}
