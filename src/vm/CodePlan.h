#ifndef QV_VM_CODEPLAN_H
#define QV_VM_CODEPLAN_H

// The interpreter's plan of a code's bytes (see CodeStep): what the loop runs
// at every offset, found once when the code first runs. Here are the
// operand widths the loop decodes by, the groups of instructions the
// compiler always emits together with their lengths, the plan's steps that
// run them as one, and the planner that finds them in the bytes.

#include "vm/CodeStep.h"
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

// The FOR loop over an integer: its test "rdup 1, rdup 3, getiref, icmp,
// iflt out" and its step "rdup 2, getiref, rdup 1, iadd, rdup 3, setiref,
// goto test", with the variable's reference, the limit and the step on the
// stack.
inline constexpr int32_t kForTestBytes = 9;
inline constexpr int32_t kForTestInstructions = 5;
inline constexpr int32_t kForStepBytes = 12;
inline constexpr int32_t kForStepInstructions = 7;
// The test where the step is computed, its sign known only as the loop
// runs: "rdup 1, rdup 3, getiref, rdup 2, ifgt compare, swap, compare:
// icmp, iflt out". A step above zero jumps over the swap (seven
// instructions); any other runs it (eight).
inline constexpr int32_t kForSignedTestBytes = 15;
inline constexpr int32_t kForSignedTestInstructions = 7;
// The offset of the icmp the ifgt lands on.
inline constexpr int32_t kForSignedCompareAt = 11;

// Whether the test by the step's sign leaves the loop: a step above zero
// compares the limit with the variable, any other the variable with the
// limit, as ICMP does (the difference, wrapped).
inline bool forSignedOut(int32_t limit, int32_t variable, int32_t step) {
  return (step > 0 ? iceop::sub(limit, variable) : iceop::sub(variable, limit)) < 0;
}

// "fcmp, if??".
inline constexpr int32_t kFloatCompareJumpBytes = 4;
// A float of the code's pool taken at once by a float operation on the
// value below it: "ldfc1 k, f???"; then by a comparison whose result a
// conditional jump takes: "ldfc1 k, fcmp, if??".
inline constexpr int32_t kFloatConstantOperationBytes = 3;
inline constexpr int32_t kFloatConstantCompareJumpBytes = 6;
// A local and a float of the pool, in either order, taken at once by a
// float operation: "getframe, get?field, ldfc1 k, f???" and "ldfc1 k,
// getframe, get?field, f???".
inline constexpr int32_t kFloatLocalConstantBytes = 7;
inline constexpr int32_t kFloatLocalConstantInstructions = 4;

// A local and a constant taken at once by an integer operation: its bytes
// by the constant's instruction (ldiconst_?, bipush, b2ipush).
inline constexpr int32_t kLocalConstantBytes[] = {6, 7, 8};
// A sum stored in a local: "iadd (or isub), getframe, set?field".
inline constexpr int32_t kSumStoreBytes = 5;
// A local assigned to another: "getframe, get?field, getframe, set?field".
inline constexpr int32_t kLocalCopyBytes = 8;
// A member of an object in a local added to or less a local, the result
// stored back in the member ("total = total + d"): "getframe, getofield o,
// get?field m, getframe, get?field d, iadd (or isub), getframe, getofield o,
// set?field m".
inline constexpr int32_t kMemberUpdateBytes = 19;
inline constexpr int32_t kMemberUpdateInstructions = 9;

// The concatenation of two strings, with the capacity their lengths add up
// to: "newstring, swap, appendstring, swap, appendstring", one byte each.
inline constexpr int32_t kConcatenationInstructions = 5;

// "a & b" as the compiler emits it once both strings are on the stack:
// "swap, rdup 1, stringlength, iadd" (the length of b added to a's), then
// the concatenation.
inline constexpr int32_t kLengthPrefixBytes = 5;
inline constexpr int32_t kLengthPrefixInstructions = 4;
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
// constant and the jump on the result; "getframe, get?field, getframe,
// set?field": a local assigned to another (a goto after it is one more).
inline constexpr int32_t kLocalCompareInstructions = 5;
inline constexpr int32_t kLocalCopyInstructions = 4;

// "getframe, getofield, invoke": the object a method is called on read
// from a local, and the call; "getframe, get?field, return".
inline constexpr int32_t kLocalInvokeBytes = 7;
inline constexpr int32_t kLocalInvokeInstructions = 3;
inline constexpr int32_t kLocalReturnBytes = 5;
inline constexpr int32_t kLocalReturnInstructions = 3;
// "iadd, getframe, set?field".
inline constexpr int32_t kAddStoreBytes = 5;
inline constexpr int32_t kAddStoreInstructions = 3;

// A new frame object: "b2cpush class, newobj, setframe".
inline constexpr int32_t kNewFrameBytes = 5;
inline constexpr int32_t kNewFrameInstructions = 3;
// A value stored in a frame field: "getframe, set?field field".
inline constexpr int32_t kFrameStoreBytes = 4;
inline constexpr int32_t kFrameStoreInstructions = 2;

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
enum PlanStep : uint8_t {
  kStepTruncated = kDefinedOpcodes + 1,  // an instruction whose operands run past the end of the code
  kStepLocalGet,                         // getframe, get?field
  kStepLocalGets,                       // the same twice
  kStepLocalsSmallConstant,             // the same, then ldiconst_m1, _0 or _1 and an integer operation
  kStepLocalsByteConstant,              // the same with bipush
  kStepLocalsSmallConstantSum,          // kStepLocalsSmallConstant, then iadd or isub, getframe, set?field
  kStepLocalsByteConstantSum,           // the same with bipush
  kStepLocalsByteRemainderSum,          // the same with irem of a divisor not 0 or -1, then iadd
  kStepLocalSmallConstant,              // getframe, get?field, then ldiconst_m1, _0 or _1 and an integer operation
  kStepLocalByteConstant,               // the same with bipush
  kStepLocalWordConstant,               // the same with b2ipush
  kStepLocalSmallCompare,               // getframe, get?field, ldiconst_?, icmp, then a conditional jump
  kStepLocalByteCompare,                // the same with bipush
  kStepLocalWordCompare,                // the same with b2ipush
  kStepLocalSet,                        // getframe, set?field
  kStepLocalSets,                       // the same twice
  kStepLocalCopy,                       // getframe, get?field, getframe, set?field
  kStepLocalCopyGoto,                   // the same, then goto
  kStepLocalCopyReturn,                 // the same where the goto lands on kStepLocalReturn
  kStepMemberGet,                       // getframe, getofield, get?field
  kStepMemberSet,                       // getframe, getofield, set?field
  kStepSmallConstantOperation,          // ldiconst_m1, _0 or _1, then an integer operation
  kStepByteConstantOperation,           // bipush, then one
  kStepWordConstantOperation,           // b2ipush, then one
  kStepForTest,                         // the FOR loop's test over an integer
  kStepForStep,                         // the FOR loop's step over an integer
  kStepForLoop,                         // the same, jumping back to the test
  kStepForSignedTest,                   // the FOR loop's test over an integer, by the step's sign
  kStepForSignedLoop,                   // kStepForStep, jumping back to that test
  kStepAddStore,                        // iadd, then getframe, set?field
  kStepSubStore,                        // isub, then the same
  kStepFloatAddStore,                   // fadd, then getframe, set?field
  kStepFloatSubStore,                   // fsub, then the same
  kStepFloatMulStore,                   // fmul, then the same
  kStepFloatDivStore,                   // fdiv, then the same
  kStepLocalsFloatAdd,                  // getframe, get?field twice, then fadd
  kStepLocalsFloatSub,                  // the same with fsub
  kStepLocalsFloatMul,                  // the same with fmul
  kStepLocalsFloatDiv,                  // the same with fdiv
  kStepFloatCompareJump,                // fcmp, then a conditional jump
  kStepFloatConstantOperation,          // ldfc1, then fadd, fsub, fmul, fdiv or fcmp
  kStepFloatConstantCompareJump,        // ldfc1, fcmp, then a conditional jump
  kStepLocalFloatConstant,              // getframe, get?field, ldfc1, then fadd, fsub, fmul or fdiv
  kStepFloatConstantLocal,              // ldfc1, getframe, get?field, then one of them
  kStepNewFrame,                        // b2cpush, newobj, setframe
  kStepConcatenation,                   // newstring, swap, appendstring, swap, appendstring
  kStepLengthConcatenation,             // swap, rdup 1, stringlength, iadd, then the same
  kStepLocalReturn,                     // getframe, get?field, return
  kStepLocalInvoke,                     // getframe, getofield, invoke
  kStepMemberUpdate,                    // a member, a local, iadd or isub, the sum stored in the member
  kStepLocalSmallConstantInvoke,        // kStepLocalSmallConstant, then kStepLocalInvoke (an argument and the call)
  kStepLocalByteConstantInvoke,         // kStepLocalByteConstant, then kStepLocalInvoke
  kStepSmallConstantInvoke,             // ldiconst_m1, _0 or _1, then kStepLocalInvoke
  kStepByteConstantInvoke,              // bipush, then kStepLocalInvoke
  kStepAddStoreReturn,                  // kStepAddStore, then kStepLocalReturn
  kStepEntryGet,                        // ldrentry, get?ref: an array's element read
  kStepEntrySet,                        // ldrentry, set?ref: an array's element written
  kStepEnd,                             // the end of the code
  kPlanSteps
};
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
