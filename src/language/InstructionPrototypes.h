#ifndef QV_LANGUAGE_INSTRUCTIONPROTOTYPES_H
#define QV_LANGUAGE_INSTRUCTIONPROTOTYPES_H

#include "language/OpClass.h"
#include "language/OpCode0.h"
#include "language/OpComment.h"
#include "language/OpConst.h"
#include "language/OpJump.h"
#include "language/OpNByte.h"
#include "language/OpSymbol.h"

// The instructions the code generator emits, each with its number as the
// virtual machine dispatches on it and the kind of its operand. Every
// instruction is made from its prototype, OPCODE_ and the mnemonic, with
// OpCode::make; nothing else names an opcode number. The constant loads
// carry the number of their two-byte-index form; the one-byte forms (64,
// 72, 73) are written by the loads themselves.
using OpConst_64 = OpConst<64>;
using OpConst_72 = OpConst<72>;
using OpConst_73 = OpConst<73>;

#define QV_INSTRUCTION_PROTOTYPES(X) \
  X(NOP, 0, OpCode0) \
  X(IADD, 1, OpCode0) \
  X(ISUB, 2, OpCode0) \
  X(IMUL, 3, OpCode0) \
  X(IDIV, 4, OpCode0) \
  X(IREM, 5, OpCode0) \
  X(INEG, 6, OpCode0) \
  X(FADD, 8, OpCode0) \
  X(FSUB, 9, OpCode0) \
  X(FMUL, 10, OpCode0) \
  X(FDIV, 11, OpCode0) \
  X(FNEG, 13, OpCode0) \
  X(ISHL, 16, OpCode0) \
  X(ISHR, 17, OpCode0) \
  X(IUSHR, 18, OpCode0) \
  X(IAND, 19, OpCode0) \
  X(IOR, 20, OpCode0) \
  X(IXOR, 21, OpCode0) \
  X(INOT, 22, OpCode0) \
  X(I2F, 24, OpCode0) \
  X(F2I, 25, OpCode0) \
  X(LDICONST_0, 32, OpCode0) \
  X(LDOCONST_NULL, 33, OpCode0) \
  X(LDICONST_M1, 34, OpCode0) \
  X(LDICONST_1, 35, OpCode0) \
  X(LDFCONST_0, 40, OpCode0) \
  X(LDFCONST_M1, 42, OpCode0) \
  X(LDFCONST_1, 43, OpCode0) \
  X(BIPUSH, 45, Op1Byte) \
  X(B2IPUSH, 46, Op2Byte) \
  X(B2CPUSH, 47, OpClass) \
  X(POP, 48, OpCode0) \
  X(DUP, 50, OpCode0) \
  X(SWAP, 55, OpCode0) \
  X(BUBBLE, 58, Op1Byte) \
  X(SINK, 59, Op1Byte) \
  X(RDUP, 60, Op1Byte) \
  X(LDIC2, 66, OpConst_64) \
  X(LDFC2, 74, OpConst_72) \
  X(LDSC2, 75, OpConst_73) \
  X(IFEQ, 96, OpJump) \
  X(IFNE, 97, OpJump) \
  X(IFLT, 98, OpJump) \
  X(IFLE, 99, OpJump) \
  X(IFGT, 100, OpJump) \
  X(IFGE, 101, OpJump) \
  X(IFNULL, 102, OpJump) \
  X(IFNONNULL, 103, OpJump) \
  X(GOTO, 111, OpJump) \
  X(ICMP, 112, OpCode0) \
  X(OCMP, 113, OpCode0) \
  X(ISEQ, 114, OpCode0) \
  X(ISNE, 115, OpCode0) \
  X(ISLT, 116, OpCode0) \
  X(ISLE, 117, OpCode0) \
  X(ISGT, 118, OpCode0) \
  X(ISGE, 119, OpCode0) \
  X(FCMP, 120, OpCode0) \
  X(STRCMP, 121, OpCode0) \
  X(HCMP, 122, OpCode0) \
  X(NEWOBJ, 128, OpCode0) \
  X(GETCLASS, 129, OpCode0) \
  X(ARRAYLENGTH, 137, OpCode0) \
  X(DOWNCAST, 138, OpClass) \
  X(NEWIARRAY, 139, OpCode0) \
  X(NEWFARRAY, 140, OpCode0) \
  X(NEWSARRAY, 141, OpCode0) \
  X(NEWOARRAY, 142, OpCode0) \
  X(INVOKE, 160, OpSymbol) \
  X(SETFRAME, 161, OpCode0) \
  X(GETFRAME, 162, OpCode0) \
  X(LDRFIELD, 164, OpSymbol) \
  X(LDRENTRY, 165, OpCode0) \
  X(BUILDHANDLER, 168, OpSymbol) \
  X(INVOKEINDIRECT, 169, OpCode0) \
  X(INVOKENATIVE, 170, OpSymbol) \
  X(INVOKEBUILTIN, 171, OpSymbol) \
  X(INVOKESUPER, 172, OpSymbol) \
  X(BUILDSUPERHANDLER, 173, OpSymbol) \
  X(INVOKESTATIC, 174, OpSymbol) \
  X(RETURN, 175, OpCode0) \
  X(GETIREF, 176, OpCode0) \
  X(GETOREF, 177, OpCode0) \
  X(SETIREF, 178, OpCode0) \
  X(SETOREF, 179, OpCode0) \
  X(GETFREF, 184, OpCode0) \
  X(GETSREF, 185, OpCode0) \
  X(SETFREF, 186, OpCode0) \
  X(SETSREF, 187, OpCode0) \
  X(NEWSTRING, 192, OpCode0) \
  X(STRINGLENGTH, 193, OpCode0) \
  X(GETCAPACITY, 194, OpCode0) \
  X(SETCAPACITY, 195, OpCode0) \
  X(GETCHAR, 196, OpCode0) \
  X(SETCHAR, 197, OpCode0) \
  X(DUPSTRING, 198, OpCode0) \
  X(APPENDSTRING, 199, OpCode0) \
  X(GETSUBSTRING, 200, OpCode0) \
  X(COPYSUBSTRING, 201, OpCode0) \
  X(GETIFIELD, 208, OpSymbol) \
  X(GETOFIELD, 209, OpSymbol) \
  X(SETIFIELD, 210, OpSymbol) \
  X(SETOFIELD, 211, OpSymbol) \
  X(GETFFIELD, 216, OpSymbol) \
  X(GETSFIELD, 217, OpSymbol) \
  X(SETFFIELD, 218, OpSymbol) \
  X(SETSFIELD, 219, OpSymbol) \
  X(THROW, 242, OpCode0) \
  X(EXIT, 250, OpCode0) \
  X(YIELD, 254, OpCode0) \
  X(BREAKPOINT, 255, OpCode0)

#define QV_DECLARE_PROTOTYPE(name, number, kind) extern const kind* const OPCODE_##name;
QV_INSTRUCTION_PROTOTYPES(QV_DECLARE_PROTOTYPE)
#undef QV_DECLARE_PROTOTYPE

// The prototype of comment lines: number 0, mnemonic "//".
extern const OpComment* const OPCODE_COMMENT;

// The number of instruction prototypes (the comment prototype not counted).
extern const int kInstructionPrototypeCount;

// Every instruction prototype in numeric order.
const OpCode* const* instructionPrototypes();

#endif
