#ifndef QV_VM_CODEPLAN_H
#define QV_VM_CODEPLAN_H

// The interpreter's plan of a code's bytes (see CodeStep): what the loop runs
// at every offset, found once when the code first runs. Here are the
// operand widths the loop decodes by, the groups of instructions the
// compiler always emits together with their lengths, the plan's steps that
// run them as one, and the planner that finds them in the bytes.

#include "vm/CodeStep.h"
#include "vm/InstructionForm.h"
#include "vm/InstructionOps.h"
#include "vm/Opcode.h"
#include "vm/OpcodeInfo.h"
#include "vm/VmInline.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace codeplan {

enum class FieldAccess : uint8_t { kNone, kGet, kSet };

// Operand bytes per opcode as the loop reads them: the widths of the
// instruction set, except that INVOKESUPER runs as an undefined opcode and
// BUILDSUPERHANDLER fails before any operand is read.
struct OperandWidths {
  std::array<uint8_t, 256> bytes{};
  // The opcodes that may leave the machine in other code.
  std::array<bool, 256> changesCode{};
  // The opcodes that read or write a field of the object on top.
  std::array<FieldAccess, 256> fieldAccess{};
  // The place of each opcode's code in the loop's table, in the order the
  // instruction set lists them; undefined values have the last.
  std::array<uint8_t, 256> handler{};
  // The value the constant opcodes without operand push.
  std::array<int8_t, 256> smallConstant{};

  constexpr OperandWidths() {
#define QV_VM_OPCODE_WIDTH(name, value, kind, ...) bytes[value] = static_cast<uint8_t>(operandBytes(OperandKind::kind));
    QV_VM_INSTRUCTIONS(QV_VM_OPCODE_WIDTH)
#undef QV_VM_OPCODE_WIDTH
    for (uint8_t& place : handler) place = static_cast<uint8_t>(kDefinedOpcodes);
    uint8_t place = 0;
#define QV_VM_OPCODE_PLACE(name, value, ...) handler[value] = place++;
    QV_VM_INSTRUCTIONS(QV_VM_OPCODE_PLACE)
#undef QV_VM_OPCODE_PLACE
    bytes[OPCODE_INVOKESUPER] = 0;
    bytes[OPCODE_BUILDSUPERHANDLER] = 0;
    for (const uint8_t opcode : {OPCODE_INVOKE, OPCODE_INVOKESTATIC, OPCODE_INVOKEINDIRECT, OPCODE_INVOKENATIVE,
                                 OPCODE_INVOKEBUILTIN, OPCODE_RETURN}) {
      changesCode[opcode] = true;
    }
    smallConstant[OPCODE_LDICONST_M1] = -1;
    smallConstant[OPCODE_LDICONST_1] = 1;
    for (const uint8_t opcode : {OPCODE_GETIFIELD, OPCODE_GETOFIELD, OPCODE_GETFFIELD, OPCODE_GETSFIELD}) {
      fieldAccess[opcode] = FieldAccess::kGet;
    }
    for (const uint8_t opcode : {OPCODE_SETIFIELD, OPCODE_SETOFIELD, OPCODE_SETFFIELD, OPCODE_SETSFIELD}) {
      fieldAccess[opcode] = FieldAccess::kSet;
    }
  }
};

inline constexpr OperandWidths kWidths;

// Code stores its 16-bit operands little-endian and unaligned; where the
// host is little-endian too they are read with one load.
inline uint32_t readU16(const uint8_t* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
#else
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
#endif
}
inline int32_t readS16(const uint8_t* p) { return static_cast<int16_t>(readU16(p)); }
inline int32_t readS8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }

using iceop::bits;

inline bool isGetField(uint8_t opcode) { return kWidths.fieldAccess[opcode] == FieldAccess::kGet; }
inline bool isSetField(uint8_t opcode) { return kWidths.fieldAccess[opcode] == FieldAccess::kSet; }

// The FOR loop's groups (InstructionForm.h).
inline constexpr int32_t kForTestBytes = kForTest.bytes();
inline constexpr int32_t kForTestInstructions = kForTest.instructions();
inline constexpr int32_t kForStepBytes = kForStep.bytes();
inline constexpr int32_t kForStepInstructions = kForStep.instructions();
inline constexpr int32_t kForSignedTestBytes = kForSignedTest.bytes();
// A step above zero skips the swap.
inline constexpr int32_t kForSignedTestInstructions = kForSignedTest.instructions() - 1;

// Whether the test by the step's sign leaves the loop: a step above zero
// compares the limit with the variable, any other the variable with the
// limit, as ICMP does (the difference, wrapped).
inline bool forSignedOut(int32_t limit, int32_t variable, int32_t step) {
  return (step > 0 ? iceop::sub(limit, variable) : iceop::sub(variable, limit)) < 0;
}

// "fcmp, if??".
inline constexpr auto kFloatCompareJump = form(OPCODE_FCMP, OPCODE_IFEQ);
inline constexpr int32_t kFloatCompareJumpBytes = kFloatCompareJump.bytes();
// A float of the code's pool taken at once by a float operation on the
// value below it: "ldfc1 k, f???"; then by a comparison whose result a
// conditional jump takes: "ldfc1 k, fcmp, if??".
inline constexpr auto kFloatConstantOperation = form(OPCODE_LDFC1, OPCODE_FADD);
inline constexpr auto kFloatConstantCompareJump = form(OPCODE_LDFC1, OPCODE_FCMP, OPCODE_IFEQ);
inline constexpr int32_t kFloatConstantOperationBytes = kFloatConstantOperation.bytes();
inline constexpr int32_t kFloatConstantCompareJumpBytes = kFloatConstantCompareJump.bytes();
// A local and a float of the pool, in either order, taken at once by a
// float operation: "getframe, get?field, ldfc1 k, f???" and "ldfc1 k,
// getframe, get?field, f???".
inline constexpr auto kLocalFloatConstant = form(OPCODE_GETFRAME, OPCODE_GETFFIELD, OPCODE_LDFC1, OPCODE_FADD);
inline constexpr auto kFloatConstantLocal = form(OPCODE_LDFC1, OPCODE_GETFRAME, OPCODE_GETFFIELD, OPCODE_FADD);
inline constexpr int32_t kFloatLocalConstantBytes = kLocalFloatConstant.bytes();
inline constexpr int32_t kFloatLocalConstantInstructions = kLocalFloatConstant.instructions();
static_assert(kFloatConstantLocal.bytes() == kFloatLocalConstantBytes, "either order has one length");
// A float operation whose result is stored in a local: "f???, getframe,
// set?field"; the same of two locals read: "getframe, get?field,
// getframe, get?field, f???".
inline constexpr auto kFloatStore = form(OPCODE_FADD, OPCODE_GETFRAME, OPCODE_SETFFIELD);
inline constexpr auto kLocalsFloat =
    form(OPCODE_GETFRAME, OPCODE_GETFFIELD, OPCODE_GETFRAME, OPCODE_GETFFIELD, OPCODE_FADD);

// A local and a constant taken at once by an integer operation, by the
// constant's instruction (ldiconst_?, bipush, b2ipush), and their bytes;
// the same compared, and the jump on the result.
inline constexpr Form<4> kLocalConstant[] = {
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_LDICONST_0, OPCODE_IADD),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_BIPUSH, OPCODE_IADD),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_B2IPUSH, OPCODE_IADD)};
inline constexpr int32_t kLocalConstantBytes[] = {kLocalConstant[0].bytes(), kLocalConstant[1].bytes(),
                                                  kLocalConstant[2].bytes()};
inline constexpr Form<5> kLocalCompare[] = {
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_LDICONST_0, OPCODE_ICMP, OPCODE_IFEQ),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_BIPUSH, OPCODE_ICMP, OPCODE_IFEQ),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_B2IPUSH, OPCODE_ICMP, OPCODE_IFEQ)};
// Two locals read, the second at once taken by an operation with a
// constant (ldiconst_? or bipush); then the first's value and the result
// added (or the result taken from it) and stored in a local; the same of a
// remainder added.
inline constexpr Form<6> kLocalsConstant[] = {
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_LDICONST_0, OPCODE_IADD),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_BIPUSH, OPCODE_IADD)};
inline constexpr Form<9> kLocalsConstantSum[] = {
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_LDICONST_0, OPCODE_IADD,
         OPCODE_IADD, OPCODE_GETFRAME, OPCODE_SETIFIELD),
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_BIPUSH, OPCODE_IREM,
         OPCODE_IADD, OPCODE_GETFRAME, OPCODE_SETIFIELD)};
// Reads of locals: "getframe, get?field", twice; a local assigned to
// another: "getframe, get?field, getframe, set?field".
inline constexpr auto kLocalGet = form(OPCODE_GETFRAME, OPCODE_GETIFIELD);
inline constexpr auto kLocalGets = form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD);
inline constexpr auto kLocalCopy = form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_SETIFIELD);
inline constexpr int32_t kLocalCopyBytes = kLocalCopy.bytes();
inline constexpr auto kLocalCopyGoto =
    form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_SETIFIELD, OPCODE_GOTO);
// A sum stored in a local: "iadd (or isub), getframe, set?field".
inline constexpr auto kAddStore = form(OPCODE_IADD, OPCODE_GETFRAME, OPCODE_SETIFIELD);
inline constexpr int32_t kSumStoreBytes = kAddStore.bytes();
// A member of an object in a local read or written: "getframe, getofield
// o, get?field m" (or set?field m).
inline constexpr auto kMember = form(OPCODE_GETFRAME, OPCODE_GETOFIELD, OPCODE_GETIFIELD);
// A member of an object in a local added to or less a local, the result
// stored back in the member ("total = total + d").
inline constexpr auto kMemberUpdate =
    form(OPCODE_GETFRAME, OPCODE_GETOFIELD, OPCODE_GETIFIELD, OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_IADD,
         OPCODE_GETFRAME, OPCODE_GETOFIELD, OPCODE_SETIFIELD);
inline constexpr int32_t kMemberUpdateBytes = kMemberUpdate.bytes();
inline constexpr int32_t kMemberUpdateInstructions = kMemberUpdate.instructions();

// The concatenation of two strings, with the capacity their lengths add up
// to: one byte each.
inline constexpr auto kConcatenation =
    form(OPCODE_NEWSTRING, OPCODE_SWAP, OPCODE_APPENDSTRING, OPCODE_SWAP, OPCODE_APPENDSTRING);
inline constexpr int32_t kConcatenationInstructions = kConcatenation.instructions();
static_assert(kConcatenation.bytes() == kConcatenationInstructions, "one byte each");

// "a & b" as the compiler emits it once both strings are on the stack:
// "swap, rdup 1, stringlength, iadd" (the length of b added to a's), then
// the concatenation.
inline constexpr auto kLengthPrefix = form(OPCODE_SWAP, OPCODE_RDUP, OPCODE_STRINGLENGTH, OPCODE_IADD);
inline constexpr int32_t kLengthPrefixBytes = kLengthPrefix.bytes();
inline constexpr int32_t kLengthPrefixInstructions = kLengthPrefix.instructions();
inline constexpr int32_t kLengthConcatenationBytes = kLengthPrefixBytes + kConcatenationInstructions;

// Whether a conditional jump on a difference is taken. Always inlined: a
// call's base case asks it on every call.
QV_VM_ALWAYS_INLINE bool jumpTaken(uint8_t opcode, int32_t difference) {
  switch (opcode) {
    case OPCODE_IFEQ: return difference == 0;
    case OPCODE_IFNE: return difference != 0;
    case OPCODE_IFLT: return difference < 0;
    case OPCODE_IFLE: return difference <= 0;
    case OPCODE_IFGT: return difference > 0;
    default: return difference >= 0;
  }
}

// The values x for which jumpTaken(opcode, x - constant) (the difference
// wrapping) is whether, as a range that may wrap past the largest integer:
// x is in it where bits(x) - from, unsigned, is at most span. Found once
// for a test asked again and again, it answers with one compare.
struct TakenRange {
  uint32_t from = 0;
  uint32_t span = 0;
  bool holds(int32_t value) const { return bits(value) - from <= span; }
};
TakenRange takenRange(uint8_t opcode, bool whether, int32_t constant);


// "getframe, get?field, constant, icmp, if??": a local compared with a
// constant and the jump on the result; a local assigned to another (a
// goto after it is one more).
inline constexpr int32_t kLocalCompareInstructions = kLocalCompare[0].instructions();
inline constexpr int32_t kLocalCopyInstructions = kLocalCopy.instructions();

// "getframe, getofield, invoke": the object a method is called on read
// from a local, and the call; "getframe, get?field, return".
inline constexpr auto kLocalInvoke = form(OPCODE_GETFRAME, OPCODE_GETOFIELD, OPCODE_INVOKE);
inline constexpr auto kLocalReturn = form(OPCODE_GETFRAME, OPCODE_GETIFIELD, OPCODE_RETURN);
inline constexpr int32_t kLocalInvokeBytes = kLocalInvoke.bytes();
inline constexpr int32_t kLocalInvokeInstructions = kLocalInvoke.instructions();
inline constexpr int32_t kLocalReturnBytes = kLocalReturn.bytes();
inline constexpr int32_t kLocalReturnInstructions = kLocalReturn.instructions();
inline constexpr int32_t kAddStoreBytes = kAddStore.bytes();
inline constexpr int32_t kAddStoreInstructions = kAddStore.instructions();

// A new frame object: "b2cpush class, newobj, setframe".
inline constexpr auto kNewFrame = form(OPCODE_B2CPUSH, OPCODE_NEWOBJ, OPCODE_SETFRAME);
inline constexpr int32_t kNewFrameBytes = kNewFrame.bytes();
inline constexpr int32_t kNewFrameInstructions = kNewFrame.instructions();
// A value stored in a frame field: "getframe, set?field field".
inline constexpr auto kFrameStore = form(OPCODE_GETFRAME, OPCODE_SETIFIELD);
inline constexpr int32_t kFrameStoreBytes = kFrameStore.bytes();
inline constexpr int32_t kFrameStoreInstructions = kFrameStore.instructions();
// An array's element read or written: "ldrentry, get?ref" (set?ref).
inline constexpr auto kEntry = form(OPCODE_LDRENTRY, OPCODE_GETIREF);

// SETIFIELD, SETOFIELD, SETFFIELD and SETSFIELD differ only in bits 0 and
// 3 of their codes, which no other opcode shares.
inline constexpr uint8_t kFieldStoreBits = 0x09;
static_assert((OPCODE_SETIFIELD | kFieldStoreBits) == OPCODE_SETSFIELD &&
                  (OPCODE_SETOFIELD | kFieldStoreBits) == OPCODE_SETSFIELD &&
                  (OPCODE_SETFFIELD | kFieldStoreBits) == OPCODE_SETSFIELD,
              "the field stores share their other bits");

inline bool isFieldStore(uint8_t opcode) { return (opcode | kFieldStoreBits) == OPCODE_SETSFIELD; }

// The field a "getframe, set?field" pair stores into.
inline uint32_t frameStoreField(const uint8_t* pair) { return static_cast<uint32_t>(pair[2]) | (static_cast<uint32_t>(pair[3]) << 8); }


// The plan of a code: for every offset, the place in the loop's table of
// the code that runs the instruction there (and that code's address, the
// offset after the instruction and what a group decodes once: its jump or
// its constant). That is the opcode's own code,
// except where an instruction starts one of the groups the compiler always
// emits together: these are recognised once, when the code first runs, and
// each group's code tries it as one step. Where it cannot (the budget, the
// ticks, tracing or heap logging could act between its instructions, or an
// operand is unusual), a smaller group or the opcode's own code runs it.
// Every offset has an entry, so a jump into the middle of a group runs the
// instruction there.
// The steps, in the order of the loop's table after the opcodes' own
// code and the undefined opcodes' (S(name) is kStepName and the loop's
// label step_Name). The list is closed: a fast form that the compiler's
// output needs is a Form above and its pattern in the planner, run by the
// step it belongs to, not another hand-written step.
#define QV_VM_PLAN_STEPS(S)                                                                                \
  S(Truncated)                   /* an instruction whose operands run past the end of the code */           \
  S(LocalGet)                    /* getframe, get?field */                                                  \
  S(LocalGets)                   /* the same twice */                                                       \
  S(LocalsSmallConstant)         /* the same, then ldiconst_m1, _0 or _1 and an integer operation */        \
  S(LocalsByteConstant)          /* the same with bipush */                                                 \
  S(LocalsSmallConstantSum)      /* LocalsSmallConstant, then iadd or isub, getframe, set?field */          \
  S(LocalsByteConstantSum)       /* the same with bipush */                                                 \
  S(LocalsByteRemainderSum)      /* the same with irem of a divisor not 0 or -1, then iadd */               \
  S(LocalSmallConstant)          /* getframe, get?field, then ldiconst_m1, _0 or _1 and an integer op */    \
  S(LocalByteConstant)           /* the same with bipush */                                                 \
  S(LocalWordConstant)           /* the same with b2ipush */                                                \
  S(LocalSmallCompare)           /* getframe, get?field, ldiconst_?, icmp, then a conditional jump */       \
  S(LocalByteCompare)            /* the same with bipush */                                                 \
  S(LocalWordCompare)            /* the same with b2ipush */                                                \
  S(LocalSet)                    /* getframe, set?field */                                                  \
  S(LocalSets)                   /* the same twice */                                                       \
  S(LocalCopy)                   /* getframe, get?field, getframe, set?field */                             \
  S(LocalCopyGoto)               /* the same, then goto */                                                  \
  S(LocalCopyReturn)             /* the same where the goto lands on LocalReturn */                         \
  S(MemberGet)                   /* getframe, getofield, get?field */                                       \
  S(MemberSet)                   /* getframe, getofield, set?field */                                       \
  S(SmallConstantOperation)      /* ldiconst_m1, _0 or _1, then an integer operation */                     \
  S(ByteConstantOperation)       /* bipush, then one */                                                     \
  S(WordConstantOperation)       /* b2ipush, then one */                                                    \
  S(ForTest)                     /* the FOR loop's test over an integer */                                  \
  S(ForStep)                     /* the FOR loop's step over an integer */                                  \
  S(ForLoop)                     /* the same, jumping back to the test */                                   \
  S(ForSignedTest)               /* the FOR loop's test over an integer, by the step's sign */              \
  S(ForSignedLoop)               /* ForStep, jumping back to that test */                                   \
  S(AddStore)                    /* iadd, then getframe, set?field */                                       \
  S(SubStore)                    /* isub, then the same */                                                  \
  S(FloatAddStore)               /* fadd, then getframe, set?field */                                       \
  S(FloatSubStore)               /* fsub, then the same */                                                  \
  S(FloatMulStore)               /* fmul, then the same */                                                  \
  S(FloatDivStore)               /* fdiv, then the same */                                                  \
  S(LocalsFloatAdd)              /* getframe, get?field twice, then fadd */                                 \
  S(LocalsFloatSub)              /* the same with fsub */                                                   \
  S(LocalsFloatMul)              /* the same with fmul */                                                   \
  S(LocalsFloatDiv)              /* the same with fdiv */                                                   \
  S(FloatCompareJump)            /* fcmp, then a conditional jump */                                        \
  S(FloatConstantOperation)      /* ldfc1, then fadd, fsub, fmul, fdiv or fcmp */                           \
  S(FloatConstantCompareJump)    /* ldfc1, fcmp, then a conditional jump */                                 \
  S(LocalFloatConstant)          /* getframe, get?field, ldfc1, then fadd, fsub, fmul or fdiv */            \
  S(FloatConstantLocal)          /* ldfc1, getframe, get?field, then one of them */                         \
  S(NewFrame)                    /* b2cpush, newobj, setframe */                                            \
  S(Concatenation)               /* newstring, swap, appendstring, swap, appendstring */                    \
  S(LengthConcatenation)         /* swap, rdup 1, stringlength, iadd, then the same */                      \
  S(LocalReturn)                 /* getframe, get?field, return */                                          \
  S(LocalInvoke)                 /* getframe, getofield, invoke */                                          \
  S(MemberUpdate)                /* a member, a local, iadd or isub, the sum stored in the member */        \
  S(LocalSmallConstantInvoke)    /* LocalSmallConstant, then LocalInvoke (an argument and the call) */      \
  S(LocalByteConstantInvoke)     /* LocalByteConstant, then LocalInvoke */                                  \
  S(SmallConstantInvoke)         /* ldiconst_m1, _0 or _1, then LocalInvoke */                              \
  S(ByteConstantInvoke)          /* bipush, then LocalInvoke */                                             \
  S(AddStoreReturn)              /* AddStore, then LocalReturn */                                           \
  S(EntryGet)                    /* ldrentry, get?ref: an array's element read */                           \
  S(EntrySet)                    /* ldrentry, set?ref: an array's element written */                        \
  S(End)                         /* the end of the code */

enum PlanStep : uint8_t {
  kStepUndefined = kDefinedOpcodes,  // the undefined opcodes' code
#define QV_VM_PLAN_STEP_ENUM(name) kStep##name,
  QV_VM_PLAN_STEPS(QV_VM_PLAN_STEP_ENUM)
#undef QV_VM_PLAN_STEP_ENUM
  kPlanSteps
};
static_assert(kPlanSteps - kStepTruncated == 58, "the list of hand-written steps is closed");
static_assert(kPlanSteps <= 256, "a plan step is one byte");

// A method's step at offset at, right after its frame's stores, that
// compares the local argument with a constant and, on one side of its
// jump, assigns that local or a constant to another local and returns
// the local assigned (or the argument, after a copy), at once or after a
// jump (the base case of a recursion: "if n < 2 then fib = n", "if n < 2
// then fact = 1"). Found: the jump's opcode, the constant, whether the
// assignment lies where the jump goes (or where it falls through), the
// local assigned, the constant assigned (where one is), and the
// instructions from the comparison to the RETURN. size: the code's.
struct BaseCase {
  uint8_t test = 0;
  bool onJump = false;
  int32_t constant = 0;
  uint32_t assigned = 0;
  bool answersConstant = false;
  int32_t answer = 0;
  int32_t instructions = 0;
};
bool findBaseCase(const uint8_t* code, int32_t size, const CodeStep* plan, int32_t at, uint32_t argument,
                  BaseCase& found);

// The plan of the bytes: an entry per offset and one for the end, each
// with the address of its code in the loop's table of handlers (one per
// plan step, in the order of PlanStep). The plan's entry past the last byte
// ends the run: every offset the loop goes on at is one after an
// instruction or a checked jump target, so it never reads beyond the code.
// With sites, each INVOKE's entry holds its number among the code's call
// sites (-1 past the last number, and without sites); the count of numbers
// given is returned.
int32_t makePlan(const uint8_t* code, int32_t size, const void* const* handlers, std::vector<CodeStep>& plan, bool sites);

}  // namespace codeplan

#endif
