#include "language/InstructionPrototypes.h"

// The prototypes live from static initialisation to exit and are never
// appended to a code stream.
namespace {

const OpComment sComment(0, "//");

#define QV_PROTOTYPE_DO(name, number, kind) const kind s##name(number, #name);
QV_INSTRUCTION_PROTOTYPES
#undef QV_PROTOTYPE_DO

#define QV_PROTOTYPE_DO(name, number, kind) &s##name,
const OpCode* const sPrototypes[] = {QV_INSTRUCTION_PROTOTYPES};
#undef QV_PROTOTYPE_DO

}  // namespace

#define QV_PROTOTYPE_DO(name, number, kind) const kind* const OPCODE_##name = &s##name;
QV_INSTRUCTION_PROTOTYPES
#undef QV_PROTOTYPE_DO

const OpComment* const OPCODE_COMMENT = &sComment;

const int kInstructionPrototypeCount = static_cast<int>(sizeof sPrototypes / sizeof sPrototypes[0]);

const OpCode* const* instructionPrototypes() { return sPrototypes; }
