#ifndef QV_VM_CODESTEP_H
#define QV_VM_CODESTEP_H

#include <cstdint>

// One entry of the interpreter's plan of a code's bytes: for every offset
// (and one past the last, where a run ends), what the loop runs there,
// decoded once when the code first runs.
struct CodeStep {
  // The loop's code for the instruction, or for the group of instructions
  // the compiler always emits together that starts there.
  const void* run = nullptr;
  // The offset after the instruction's own operands.
  int32_t next = 0;
  uint8_t opcode = 0;
  // The place of that code in the loop's table.
  uint8_t step = 0;
  // The displacement of the jump a group ends in, from the group's end,
  // where the group has one; checked to land inside the code. For a new
  // frame, the "getframe, set?field" pairs right after it, inside the code.
  int16_t jump = 0;
};

static_assert(sizeof(CodeStep) == 16, "a plan entry is sixteen bytes");

#endif
