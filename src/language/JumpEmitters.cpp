/*
 * Turns a test of the stack top against zero into a single conditional jump; the outcome that does
 * not jump falls through to the code appended next.
 */
#include "language/JumpEmitters.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"

namespace {

void emitJump(CodeStream& code, const OpJump* onTrue, const OpJump* onFalse, bool jumpIfTrue, OpLabel* trueLabel,
              OpLabel* falseLabel) {
  // The two prototypes must test opposite conditions. With jumpIfTrue false, emitJumpLess appends
  // IFGE to the false label: 0 jumps there, -1 falls through.
  if (jumpIfTrue) {
    code.append(onTrue->make(trueLabel, nullptr));
  } else {
    code.append(onFalse->make(falseLabel, nullptr));
  }
}

}  // namespace

void emitJumpNonZero(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  emitJump(code, OPCODE_IFNE, OPCODE_IFEQ, jumpIfTrue, trueLabel, falseLabel);
}

void emitJumpLess(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  emitJump(code, OPCODE_IFLT, OPCODE_IFGE, jumpIfTrue, trueLabel, falseLabel);
}

void emitJumpLessEqual(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  emitJump(code, OPCODE_IFLE, OPCODE_IFGT, jumpIfTrue, trueLabel, falseLabel);
}
