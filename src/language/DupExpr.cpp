/*
 * Pushes a copy of a value already on the stack, with a shorter instruction for the top one.
 */
#include "language/DupExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"

DupExpr::~DupExpr() = default;

void DupExpr::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "dup " << static_cast<unsigned>(mDepth) << std::endl;
}

void DupExpr::xgen(CodeStream& code) {
  if (mDepth == 0) {
    code.append(OPCODE_DUP->make(nullptr, nullptr));
    return;
  }
  // Depth 1 copies the value just beneath the top.
  OperandConst<long> depth(mDepth);
  code.append(OPCODE_RDUP->make(&depth, nullptr));
}
