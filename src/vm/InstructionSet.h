#ifndef QV_VM_INSTRUCTIONSET_H
#define QV_VM_INSTRUCTIONSET_H

#include <cstdint>

// The instruction set of the ICE virtual machine, written once for the
// machine and the compiler: the one table below is read by the machine's
// opcode numbers (vm/Opcode.h), its description table and trace text
// (OpcodeInfo), the interpreter's dispatch table and the plan's operand
// widths (CodePlan.h), and by the compiler's instruction prototypes
// (language/InstructionPrototypes.h). What each instruction computes is in
// vm/InstructionOps.h, each operation once. This header defines no names
// but the table's own, so that both layers include it.
//
// An instruction is one opcode byte followed directly by its operand bytes
// (no alignment; two-byte operands are little-endian). The numbers must
// match what the compiler writes: every .vmf file depends on them.
//
// X(name, number, operand, form, pops, pushes):
//   name     the upper-case mnemonic; the trace and the listings show it in
//            lower case
//   number   the opcode byte
//   operand  the operand's kind:
//     None         no operand
//     OneByte      one byte: a signed immediate (BIPUSH) or a count (BUBBLE,
//                  SINK, RDUP)
//     TwoByte      two bytes: a signed immediate (B2IPUSH), or a method,
//                  field or built-in number
//     ShortConst   one-byte index into the integer or float constants
//     LongConst    two-byte index into the integer or float constants
//     ShortString  one-byte index into the string constants
//     LongString   two-byte index into the string constants
//     Jump         signed 16-bit displacement from the next instruction
//     Class        two-byte index into the class table of the code file
//   form     how the compiler makes it:
//     Plain        an instruction without operand
//     Byte, Word   with a one- or two-byte immediate
//     ClassRef     with a class of the code file
//     Symbol       with a method, field or built-in number
//     JumpTo       with a jump to a label
//     Pool(SHORT)  a load from the constant pool; while the constant's
//                  index is below 256 it is written as SHORT
//     Shorter      written only as the short form of a Pool load
//     Never        the compiler never writes it
//   pops, pushes the values it takes off the stack and puts on it; V where
//            that depends on an operand or on what is called, and for the
//            instructions that only report (kRefused below)
//
// Every symbol operand (method, field and built-in numbers) is two bytes
// wide, as the compiler writes it: BUILDHANDLER, INVOKEBUILTIN and
// INVOKENATIVE included. Every instruction counts as one against the
// machine's budget; a step of the interpreter's plan that runs several
// counts each of them.
#define QV_VM_INSTRUCTIONS(X)                               \
  X(NOP, 0, None, Plain, 0, 0)                              \
  X(IADD, 1, None, Plain, 2, 1)                             \
  X(ISUB, 2, None, Plain, 2, 1)                             \
  X(IMUL, 3, None, Plain, 2, 1)                             \
  X(IDIV, 4, None, Plain, 2, 1)                             \
  X(IREM, 5, None, Plain, 2, 1)                             \
  X(INEG, 6, None, Plain, 1, 1)                             \
  X(FADD, 8, None, Plain, 2, 1)                             \
  X(FSUB, 9, None, Plain, 2, 1)                             \
  X(FMUL, 10, None, Plain, 2, 1)                            \
  X(FDIV, 11, None, Plain, 2, 1)                            \
  X(FNEG, 13, None, Plain, 1, 1)                            \
  X(ISHL, 16, None, Plain, 2, 1)                            \
  X(ISHR, 17, None, Plain, 2, 1)                            \
  X(IUSHR, 18, None, Plain, 2, 1)                           \
  X(IAND, 19, None, Plain, 2, 1)                            \
  X(IOR, 20, None, Plain, 2, 1)                             \
  X(IXOR, 21, None, Plain, 2, 1)                            \
  X(INOT, 22, None, Plain, 1, 1)                            \
  X(I2F, 24, None, Plain, 1, 1)                             \
  X(F2I, 25, None, Plain, 1, 1)                             \
  X(LDICONST_0, 32, None, Plain, 0, 1)                      \
  X(LDOCONST_NULL, 33, None, Plain, 0, 1)                   \
  X(LDICONST_M1, 34, None, Plain, 0, 1)                     \
  X(LDICONST_1, 35, None, Plain, 0, 1)                      \
  X(LDFCONST_0, 40, None, Plain, 0, 1)                      \
  X(LDFCONST_M1, 42, None, Plain, 0, 1)                     \
  X(LDFCONST_1, 43, None, Plain, 0, 1)                      \
  X(BIPUSH, 45, OneByte, Byte, 0, 1)                        \
  X(B2IPUSH, 46, TwoByte, Word, 0, 1)                       \
  X(B2CPUSH, 47, Class, ClassRef, 0, 1)                     \
  X(POP, 48, None, Plain, 1, 0)                             \
  X(DUP, 50, None, Plain, 1, 2)                             \
  X(SWAP, 55, None, Plain, 2, 2)                            \
  X(BUBBLE, 58, OneByte, Byte, V, V)                        \
  X(SINK, 59, OneByte, Byte, V, V)                          \
  X(RDUP, 60, OneByte, Byte, 0, 1)                          \
  X(LDIC1, 64, ShortConst, Shorter, 0, 1)                   \
  X(LDIC2, 66, LongConst, Pool(LDIC1), 0, 1)                \
  X(LDFC1, 72, ShortConst, Shorter, 0, 1)                   \
  X(LDSC1, 73, ShortString, Shorter, 0, 1)                  \
  X(LDFC2, 74, LongConst, Pool(LDFC1), 0, 1)                \
  X(LDSC2, 75, LongString, Pool(LDSC1), 0, 1)               \
  X(IFEQ, 96, Jump, JumpTo, 1, 0)                           \
  X(IFNE, 97, Jump, JumpTo, 1, 0)                           \
  X(IFLT, 98, Jump, JumpTo, 1, 0)                           \
  X(IFLE, 99, Jump, JumpTo, 1, 0)                           \
  X(IFGT, 100, Jump, JumpTo, 1, 0)                          \
  X(IFGE, 101, Jump, JumpTo, 1, 0)                          \
  X(IFNULL, 102, Jump, JumpTo, 1, 0)                        \
  X(IFNONNULL, 103, Jump, JumpTo, 1, 0)                     \
  X(GOTO, 111, Jump, JumpTo, 0, 0)                          \
  X(ICMP, 112, None, Plain, 2, 1)                           \
  X(OCMP, 113, None, Plain, 2, 1)                           \
  X(ISEQ, 114, None, Plain, 1, 1)                           \
  X(ISNE, 115, None, Plain, 1, 1)                           \
  X(ISLT, 116, None, Plain, 1, 1)                           \
  X(ISLE, 117, None, Plain, 1, 1)                           \
  X(ISGT, 118, None, Plain, 1, 1)                           \
  X(ISGE, 119, None, Plain, 1, 1)                           \
  X(FCMP, 120, None, Plain, 2, 1)                           \
  X(STRCMP, 121, None, Plain, 2, 1)                         \
  X(HCMP, 122, None, Plain, 2, 1)                           \
  X(NEWOBJ, 128, None, Plain, 1, 1)                         \
  X(GETCLASS, 129, None, Plain, V, V)                       \
  X(NEWARRAY, 136, None, Never, 1, 1)                       \
  X(ARRAYLENGTH, 137, None, Plain, 1, 1)                    \
  X(DOWNCAST, 138, Class, ClassRef, 1, 1)                   \
  X(NEWIARRAY, 139, None, Plain, 1, 1)                      \
  X(NEWFARRAY, 140, None, Plain, 1, 1)                      \
  X(NEWSARRAY, 141, None, Plain, 1, 1)                      \
  X(NEWOARRAY, 142, None, Plain, 1, 1)                      \
  X(INVOKE, 160, TwoByte, Symbol, V, V)                     \
  X(SETFRAME, 161, None, Plain, 1, 0)                       \
  X(GETFRAME, 162, None, Plain, 0, 1)                       \
  X(LDRFIELD, 164, TwoByte, Symbol, 1, 1)                   \
  X(LDRENTRY, 165, None, Plain, 2, 1)                       \
  X(BUILDHANDLER, 168, TwoByte, Symbol, 1, 1)               \
  X(INVOKEINDIRECT, 169, None, Plain, V, V)                 \
  X(INVOKENATIVE, 170, TwoByte, Symbol, V, V)               \
  X(INVOKEBUILTIN, 171, TwoByte, Symbol, V, V)              \
  X(INVOKESUPER, 172, TwoByte, Symbol, V, V)                \
  X(BUILDSUPERHANDLER, 173, TwoByte, Symbol, V, V)          \
  X(INVOKESTATIC, 174, TwoByte, Symbol, V, V)               \
  X(RETURN, 175, None, Plain, V, V)                         \
  X(GETIREF, 176, None, Plain, 1, 1)                        \
  X(GETOREF, 177, None, Plain, 1, 1)                        \
  X(SETIREF, 178, None, Plain, 2, 0)                        \
  X(SETOREF, 179, None, Plain, 2, 0)                        \
  X(GETFREF, 184, None, Plain, 1, 1)                        \
  X(GETSREF, 185, None, Plain, 1, 1)                        \
  X(SETFREF, 186, None, Plain, 2, 0)                        \
  X(SETSREF, 187, None, Plain, 2, 0)                        \
  X(NEWSTRING, 192, None, Plain, 1, 1)                      \
  X(STRINGLENGTH, 193, None, Plain, 1, 1)                   \
  X(GETCAPACITY, 194, None, Plain, 1, 1)                    \
  X(SETCAPACITY, 195, None, Plain, V, V)                    \
  X(GETCHAR, 196, None, Plain, 2, 1)                        \
  X(SETCHAR, 197, None, Plain, 3, 0)                        \
  X(DUPSTRING, 198, None, Plain, V, V)                      \
  X(APPENDSTRING, 199, None, Plain, 2, 1)                   \
  X(GETSUBSTRING, 200, None, Plain, V, V)                   \
  X(COPYSUBSTRING, 201, None, Plain, V, V)                  \
  X(GETIFIELD, 208, TwoByte, Symbol, 1, 1)                  \
  X(GETOFIELD, 209, TwoByte, Symbol, 1, 1)                  \
  X(SETIFIELD, 210, TwoByte, Symbol, 2, 0)                  \
  X(SETOFIELD, 211, TwoByte, Symbol, 2, 0)                  \
  X(GETFFIELD, 216, TwoByte, Symbol, 1, 1)                  \
  X(GETSFIELD, 217, TwoByte, Symbol, 1, 1)                  \
  X(SETFFIELD, 218, TwoByte, Symbol, 2, 0)                  \
  X(SETSFIELD, 219, TwoByte, Symbol, 2, 0)                  \
  X(TRY, 240, None, Never, 0, 0)                            \
  X(CATCH, 241, None, Never, 0, 0)                          \
  X(THROW, 242, None, Plain, 0, 0)                          \
  X(EXIT, 250, None, Plain, 0, 0)                           \
  X(YIELD, 254, None, Plain, 0, 0)                          \
  X(BREAKPOINT, 255, None, Plain, 0, 0)

// The instructions the machine refuses, with what it reports: the compiler
// never writes them (the string opcodes and GETCLASS are left from an older
// instruction set, the super handler was never made), so only damaged or
// hand-made code meets them; they end the run as an internal error.
// INVOKESUPER, the one other instruction the compiler never writes, runs
// as an undefined opcode.
#define QV_VM_REFUSED(R)                                                     \
  R(GETCLASS, "0 == \"Don't use getclass!\"")                                \
  R(BUILDSUPERHANDLER, "0 == \"not implemented yet!\"")                      \
  R(SETCAPACITY, "0 == \"The SETCAPACITY opcode doesn't work!\"")            \
  R(DUPSTRING, "0 == \"The DUPSTRING opcode is obsolete! Don't use it!\"")   \
  R(GETSUBSTRING, "0 == \"Don't use getsubstring!\"")                        \
  R(COPYSUBSTRING, "0 == \"Don't use copysubstring!\"")

namespace instruction {

// The opcode numbers by name, for the layers that keep names of their own
// in the global namespace (the compiler's prototypes are OPCODE_ too).
enum Number : uint8_t {
#define QV_VM_INSTRUCTION_NUMBER(name, number, ...) name = number,
  QV_VM_INSTRUCTIONS(QV_VM_INSTRUCTION_NUMBER)
#undef QV_VM_INSTRUCTION_NUMBER
};

// Stack effects written V in the table.
inline constexpr int32_t V = -1;

// How many opcode values are defined.
inline constexpr int32_t kDefined = 0
#define QV_VM_INSTRUCTION_COUNT(...) +1
    QV_VM_INSTRUCTIONS(QV_VM_INSTRUCTION_COUNT)
#undef QV_VM_INSTRUCTION_COUNT
    ;

}  // namespace instruction

enum class OperandKind : uint8_t { None, OneByte, TwoByte, ShortConst, LongConst, ShortString, LongString, Jump, Class };

// Bytes taken by an operand of the kind.
constexpr int32_t operandBytes(OperandKind kind) {
  switch (kind) {
    case OperandKind::None:
      return 0;
    case OperandKind::OneByte:
    case OperandKind::ShortConst:
    case OperandKind::ShortString:
      return 1;
    default:
      return 2;
  }
}

namespace instruction {

// One instruction's entry: what the table says of it.
struct Definition {
  const char* name = nullptr;
  OperandKind operand = OperandKind::None;
  int8_t pops = V;
  int8_t pushes = V;
  bool defined = false;

  constexpr int32_t length() const { return 1 + operandBytes(operand); }
};

struct Definitions {
  Definition entries[256]{};
  constexpr Definitions() {
    using instruction::V;
#define QV_VM_INSTRUCTION_DEFINITION(name, number, operand, form, pops, pushes) \
  entries[number] = Definition{#name, OperandKind::operand, static_cast<int8_t>(pops), static_cast<int8_t>(pushes), true};
    QV_VM_INSTRUCTIONS(QV_VM_INSTRUCTION_DEFINITION)
#undef QV_VM_INSTRUCTION_DEFINITION
  }
};

inline constexpr Definitions kDefinitions;

// The entry of an opcode byte; an undefined one has defined false.
constexpr const Definition& definition(uint8_t opcode) { return kDefinitions.entries[opcode]; }

}  // namespace instruction

#endif
