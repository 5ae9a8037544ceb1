#ifndef QV_LANGUAGE_INSTRUCTIONPROTOTYPES_H
#define QV_LANGUAGE_INSTRUCTIONPROTOTYPES_H

#include "language/OpClass.h"
#include "language/OpCode0.h"
#include "language/OpComment.h"
#include "language/OpConst.h"
#include "language/OpJump.h"
#include "language/OpNByte.h"
#include "language/OpSymbol.h"

#include "vm/InstructionSet.h"

// The instructions the code generator emits, made from the machine's
// instruction set (vm/InstructionSet.h), whose form column says which
// prototype class writes each: every instruction is made from its
// prototype, OPCODE_ and the mnemonic, with OpCode::make; nothing else
// names an opcode number. The constant loads carry the number of their
// one-byte-index form, which they write themselves.
#define QV_PROTOTYPE_CLASS_Plain OpCode0
#define QV_PROTOTYPE_CLASS_Byte Op1Byte
#define QV_PROTOTYPE_CLASS_Word Op2Byte
#define QV_PROTOTYPE_CLASS_ClassRef OpClass
#define QV_PROTOTYPE_CLASS_Symbol OpSymbol
#define QV_PROTOTYPE_CLASS_JumpTo OpJump
#define QV_PROTOTYPE_CLASS_Pool(shortForm) OpConst<instruction::shortForm>

// QV_INSTRUCTION_PROTOTYPES calls QV_PROTOTYPE_DO(name, number, prototype
// class), which its user defines, for every instruction the compiler writes
// with a prototype of its own, in numeric order.
#define QV_PROTOTYPE_EMITS_Plain 1
#define QV_PROTOTYPE_EMITS_Byte 1
#define QV_PROTOTYPE_EMITS_Word 1
#define QV_PROTOTYPE_EMITS_ClassRef 1
#define QV_PROTOTYPE_EMITS_Symbol 1
#define QV_PROTOTYPE_EMITS_JumpTo 1
#define QV_PROTOTYPE_EMITS_Pool(shortForm) 1
#define QV_PROTOTYPE_EMITS_Shorter 0
#define QV_PROTOTYPE_EMITS_Never 0
#define QV_PROTOTYPE_IF_0(...)
#define QV_PROTOTYPE_IF_1(...) __VA_ARGS__
#define QV_PROTOTYPE_IF(flag, ...) QV_PROTOTYPE_IF_EXPANDED(flag, __VA_ARGS__)
#define QV_PROTOTYPE_IF_EXPANDED(flag, ...) QV_PROTOTYPE_IF_##flag(__VA_ARGS__)
#define QV_PROTOTYPE_OF_INSTRUCTION(name, number, operand, form, ...) \
  QV_PROTOTYPE_IF(QV_PROTOTYPE_EMITS_##form, QV_PROTOTYPE_DO(name, number, QV_PROTOTYPE_CLASS_##form))
#define QV_INSTRUCTION_PROTOTYPES QV_VM_INSTRUCTIONS(QV_PROTOTYPE_OF_INSTRUCTION)

#define QV_PROTOTYPE_DO(name, number, kind) extern const kind* const OPCODE_##name;
QV_INSTRUCTION_PROTOTYPES
#undef QV_PROTOTYPE_DO

// The prototype of comment lines: number 0, mnemonic "//".
extern const OpComment* const OPCODE_COMMENT;

// The number of instruction prototypes (the comment prototype not counted).
extern const int kInstructionPrototypeCount;

// Every instruction prototype in numeric order.
const OpCode* const* instructionPrototypes();

#endif
