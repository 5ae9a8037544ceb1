#include "language/InstructionPrototypes.h"

// The prototypes live from static initialisation to exit and are never
// appended to a code stream.
namespace {

const OpComment sComment(0, "//");

#define QV_DEFINE_PROTOTYPE(name, number, kind) const kind s##name(number, #name);
QV_INSTRUCTION_PROTOTYPES(QV_DEFINE_PROTOTYPE)
#undef QV_DEFINE_PROTOTYPE

#define QV_LIST_PROTOTYPE(name, number, kind) &s##name,
const OpCode* const sPrototypes[] = {QV_INSTRUCTION_PROTOTYPES(QV_LIST_PROTOTYPE)};
#undef QV_LIST_PROTOTYPE

}  // namespace

#define QV_POINT_PROTOTYPE(name, number, kind) const kind* const OPCODE_##name = &s##name;
QV_INSTRUCTION_PROTOTYPES(QV_POINT_PROTOTYPE)
#undef QV_POINT_PROTOTYPE

const OpComment* const OPCODE_COMMENT = &sComment;

const int kInstructionPrototypeCount = static_cast<int>(sizeof sPrototypes / sizeof sPrototypes[0]);

const OpCode* const* instructionPrototypes() { return sPrototypes; }
