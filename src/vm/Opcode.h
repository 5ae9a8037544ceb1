#ifndef QV_VM_OPCODE_H
#define QV_VM_OPCODE_H

#include <cstdint>

// The instruction set of the ICE virtual machine. An instruction is one
// opcode byte followed directly by its operand bytes (no alignment; two-byte
// operands are little-endian). This list is the one numbering shared by the
// interpreter's dispatch, the description table and the code listing, and it
// must match what the compiler writes: every .vmf file depends on it.
//
// Operand kinds:
//   None         no operand
//   OneByte      one byte: a signed immediate (BIPUSH) or a count (BUBBLE,
//                SINK, RDUP)
//   TwoByte      two bytes: a signed immediate (B2IPUSH), or a method, field
//                or built-in number
//   ShortConst   one-byte index into the integer or float constants
//   LongConst    two-byte index into the integer or float constants
//   ShortString  one-byte index into the string constants
//   LongString   two-byte index into the string constants
//   Jump         signed 16-bit displacement from the next instruction
//   Class        two-byte index into the class table of the code file
//
// Every symbol operand (method, field and built-in numbers) is two bytes
// wide, as the compiler writes it: BUILDHANDLER, INVOKEBUILTIN and
// INVOKENATIVE included.
#define QV_VM_OPCODES(X)                   \
  X(NOP, 0, None)                          \
  X(IADD, 1, None)                         \
  X(ISUB, 2, None)                         \
  X(IMUL, 3, None)                         \
  X(IDIV, 4, None)                         \
  X(IREM, 5, None)                         \
  X(INEG, 6, None)                         \
  X(FADD, 8, None)                         \
  X(FSUB, 9, None)                         \
  X(FMUL, 10, None)                        \
  X(FDIV, 11, None)                        \
  X(FNEG, 13, None)                        \
  X(ISHL, 16, None)                        \
  X(ISHR, 17, None)                        \
  X(IUSHR, 18, None)                       \
  X(IAND, 19, None)                        \
  X(IOR, 20, None)                         \
  X(IXOR, 21, None)                        \
  X(INOT, 22, None)                        \
  X(I2F, 24, None)                         \
  X(F2I, 25, None)                         \
  X(LDICONST_0, 32, None)                  \
  X(LDOCONST_NULL, 33, None)               \
  X(LDICONST_M1, 34, None)                 \
  X(LDICONST_1, 35, None)                  \
  X(LDFCONST_0, 40, None)                  \
  X(LDFCONST_M1, 42, None)                 \
  X(LDFCONST_1, 43, None)                  \
  X(BIPUSH, 45, OneByte)                   \
  X(B2IPUSH, 46, TwoByte)                  \
  X(B2CPUSH, 47, Class)                    \
  X(POP, 48, None)                         \
  X(DUP, 50, None)                         \
  X(SWAP, 55, None)                        \
  X(BUBBLE, 58, OneByte)                   \
  X(SINK, 59, OneByte)                     \
  X(RDUP, 60, OneByte)                     \
  X(LDIC1, 64, ShortConst)                 \
  X(LDIC2, 66, LongConst)                  \
  X(LDFC1, 72, ShortConst)                 \
  X(LDSC1, 73, ShortString)                \
  X(LDFC2, 74, LongConst)                  \
  X(LDSC2, 75, LongString)                 \
  X(IFEQ, 96, Jump)                        \
  X(IFNE, 97, Jump)                        \
  X(IFLT, 98, Jump)                        \
  X(IFLE, 99, Jump)                        \
  X(IFGT, 100, Jump)                       \
  X(IFGE, 101, Jump)                       \
  X(IFNULL, 102, Jump)                     \
  X(IFNONNULL, 103, Jump)                  \
  X(GOTO, 111, Jump)                       \
  X(ICMP, 112, None)                       \
  X(OCMP, 113, None)                       \
  X(ISEQ, 114, None)                       \
  X(ISNE, 115, None)                       \
  X(ISLT, 116, None)                       \
  X(ISLE, 117, None)                       \
  X(ISGT, 118, None)                       \
  X(ISGE, 119, None)                       \
  X(FCMP, 120, None)                       \
  X(STRCMP, 121, None)                     \
  X(HCMP, 122, None)                       \
  X(NEWOBJ, 128, None)                     \
  X(GETCLASS, 129, None)                   \
  X(NEWARRAY, 136, None)                   \
  X(ARRAYLENGTH, 137, None)                \
  X(DOWNCAST, 138, Class)                  \
  X(NEWIARRAY, 139, None)                  \
  X(NEWFARRAY, 140, None)                  \
  X(NEWSARRAY, 141, None)                  \
  X(NEWOARRAY, 142, None)                  \
  X(INVOKE, 160, TwoByte)                  \
  X(SETFRAME, 161, None)                   \
  X(GETFRAME, 162, None)                   \
  X(LDRFIELD, 164, TwoByte)                \
  X(LDRENTRY, 165, None)                   \
  X(BUILDHANDLER, 168, TwoByte)            \
  X(INVOKEINDIRECT, 169, None)             \
  X(INVOKENATIVE, 170, TwoByte)            \
  X(INVOKEBUILTIN, 171, TwoByte)           \
  X(INVOKESUPER, 172, TwoByte)             \
  X(BUILDSUPERHANDLER, 173, TwoByte)       \
  X(INVOKESTATIC, 174, TwoByte)            \
  X(RETURN, 175, None)                     \
  X(GETIREF, 176, None)                    \
  X(GETOREF, 177, None)                    \
  X(SETIREF, 178, None)                    \
  X(SETOREF, 179, None)                    \
  X(GETFREF, 184, None)                    \
  X(GETSREF, 185, None)                    \
  X(SETFREF, 186, None)                    \
  X(SETSREF, 187, None)                    \
  X(NEWSTRING, 192, None)                  \
  X(STRINGLENGTH, 193, None)               \
  X(GETCAPACITY, 194, None)                \
  X(SETCAPACITY, 195, None)                \
  X(GETCHAR, 196, None)                    \
  X(SETCHAR, 197, None)                    \
  X(DUPSTRING, 198, None)                  \
  X(APPENDSTRING, 199, None)               \
  X(GETSUBSTRING, 200, None)               \
  X(COPYSUBSTRING, 201, None)              \
  X(GETIFIELD, 208, TwoByte)               \
  X(GETOFIELD, 209, TwoByte)               \
  X(SETIFIELD, 210, TwoByte)               \
  X(SETOFIELD, 211, TwoByte)               \
  X(GETFFIELD, 216, TwoByte)               \
  X(GETSFIELD, 217, TwoByte)               \
  X(SETFFIELD, 218, TwoByte)               \
  X(SETSFIELD, 219, TwoByte)               \
  X(TRY, 240, None)                        \
  X(CATCH, 241, None)                      \
  X(THROW, 242, None)                      \
  X(EXIT, 250, None)                       \
  X(YIELD, 254, None)                      \
  X(BREAKPOINT, 255, None)

enum Opcode : uint8_t {
#define QV_VM_OPCODE_ENUM(name, value, kind) OPCODE_##name = value,
  QV_VM_OPCODES(QV_VM_OPCODE_ENUM)
#undef QV_VM_OPCODE_ENUM
};

enum class OperandKind : uint8_t { None, OneByte, TwoByte, ShortConst, LongConst, ShortString, LongString, Jump, Class };

// How many opcode values are defined.
constexpr int32_t kDefinedOpcodes = 0
#define QV_VM_OPCODE_COUNT(name, value, kind) +1
    QV_VM_OPCODES(QV_VM_OPCODE_COUNT)
#undef QV_VM_OPCODE_COUNT
    ;

static_assert(kDefinedOpcodes == 117, "the instruction set defines 117 opcodes");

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

#endif
