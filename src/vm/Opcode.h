#ifndef QV_VM_OPCODE_H
#define QV_VM_OPCODE_H

#include "vm/InstructionSet.h"

#include <cstdint>

// The machine's names of the opcode numbers, OPCODE_ and the mnemonic; the
// instruction set itself, with the kinds and widths of the operands, is
// the table of vm/InstructionSet.h.
enum Opcode : uint8_t {
#define QV_VM_OPCODE_ENUM(name, value, ...) OPCODE_##name = value,
  QV_VM_INSTRUCTIONS(QV_VM_OPCODE_ENUM)
#undef QV_VM_OPCODE_ENUM
};

// How many opcode values are defined.
constexpr int32_t kDefinedOpcodes = instruction::kDefined;

static_assert(kDefinedOpcodes == 117, "the instruction set defines 117 opcodes");

#endif
