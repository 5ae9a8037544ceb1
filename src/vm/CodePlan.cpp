#include "vm/CodePlan.h"

namespace codeplan {

namespace {

// The most "getframe, set?field" pairs a new frame's step stores at once
// (the method's object and arguments; the rest run one by one).
constexpr int32_t kMaxFrameStores = 64;

// The "getframe, set?field" pairs from the offset on that lie wholly inside
// the code, each into a field that no pair before it stores into: each
// finds its field as the new frame starts it.
int32_t frameStores(const uint8_t* code, int32_t size, int32_t at) {
  const int32_t first = at;
  int32_t pairs = 0;
  while (pairs < kMaxFrameStores && size - at >= kFrameStoreBytes && code[at] == OPCODE_GETFRAME &&
         isFieldStore(code[at + 1])) {
    const uint32_t field = frameStoreField(code + at);
    for (int32_t before = first; before < at; before += kFrameStoreBytes) {
      if (frameStoreField(code + before) == field) return pairs;
    }
    ++pairs;
    at += kFrameStoreBytes;
  }
  return pairs;
}

bool isMemberUpdate(const uint8_t* at) {
  return at[0] == OPCODE_GETFRAME && at[1] == OPCODE_GETOFIELD && isGetField(at[4]) && at[7] == OPCODE_GETFRAME &&
         isGetField(at[8]) && (at[11] == OPCODE_IADD || at[11] == OPCODE_ISUB) && at[12] == OPCODE_GETFRAME &&
         at[13] == OPCODE_GETOFIELD && isSetField(at[16]) && readU16(at + 2) == readU16(at + 14) &&
         readU16(at + 5) == readU16(at + 17);
}

// Whether the code at the offset is the group: each instruction's opcode,
// and each one-byte operand the group gives. The caller has checked that
// the group's bytes lie inside the code.
template <int32_t N>
bool isForm(const Form<N>& group, const uint8_t* at) {
  for (int32_t i = 0; i < N; ++i) {
    const uint8_t* instruction = at + group.at(i);
    if (instruction[0] != group.opcodes[i]) return false;
    if (instruction::definition(group.opcodes[i]).operand == OperandKind::OneByte &&
        instruction[1] != group.operands[i]) {
      return false;
    }
  }
  return true;
}

bool isForSignedTest(const uint8_t* at) {
  return isForm(kForSignedTest, at) && readS16(at + kForSignedTest.at(kForSignedSignJump) + 1) ==
                                           kForSignedTest.jump(kForSignedSignJump, kForSignedCompare);
}

bool isConcatenation(const uint8_t* at) {
  return at[0] == OPCODE_NEWSTRING && at[1] == OPCODE_SWAP && at[2] == OPCODE_APPENDSTRING && at[3] == OPCODE_SWAP &&
         at[4] == OPCODE_APPENDSTRING;
}

bool isLengthConcatenation(const uint8_t* at) {
  return at[0] == OPCODE_SWAP && at[1] == OPCODE_RDUP && at[2] == 1 && at[3] == OPCODE_STRINGLENGTH &&
         at[4] == OPCODE_IADD && isConcatenation(at + kLengthPrefixBytes);
}

// The float operations some steps take at once, in the order of their
// steps: fadd, fsub, fmul, fdiv.
bool isFloatOperation(uint8_t opcode) {
  return opcode == OPCODE_FADD || opcode == OPCODE_FSUB || opcode == OPCODE_FMUL || opcode == OPCODE_FDIV;
}
int32_t floatOperationIndex(uint8_t opcode) {
  return opcode == OPCODE_FADD ? 0 : opcode == OPCODE_FSUB ? 1 : opcode == OPCODE_FMUL ? 2 : 3;
}

// The jumps on the integer on top of the stack.
bool isConditionalJump(uint8_t opcode) {
  return opcode == OPCODE_IFEQ || opcode == OPCODE_IFNE || opcode == OPCODE_IFLT || opcode == OPCODE_IFLE ||
         opcode == OPCODE_IFGT || opcode == OPCODE_IFGE;
}

// The integer operations a constant pushed just before them is taken by
// at once.
bool takesConstant(uint8_t opcode) {
  return opcode == OPCODE_IADD || opcode == OPCODE_ISUB || opcode == OPCODE_ICMP || opcode == OPCODE_IMUL ||
         opcode == OPCODE_IREM || opcode == OPCODE_IDIV;
}


bool isGetReference(uint8_t opcode) {
  return opcode == OPCODE_GETIREF || opcode == OPCODE_GETOREF || opcode == OPCODE_GETFREF || opcode == OPCODE_GETSREF;
}

bool isSetReference(uint8_t opcode) {
  return opcode == OPCODE_SETIREF || opcode == OPCODE_SETOREF || opcode == OPCODE_SETFREF || opcode == OPCODE_SETSREF;
}

// The displacement of the jump a group of that length ends in, and whether
// it lands inside the code (its end included).
int32_t groupJump(const uint8_t* code, int32_t at, int32_t length) { return readS16(code + at + length - 2); }
bool jumpsInside(const uint8_t* code, int32_t size, int32_t at, int32_t length) {
  const int32_t target = at + length + groupJump(code, at, length);
  return target >= 0 && target <= size;
}

uint8_t planStep(const uint8_t* code, int32_t size, int32_t at) {
  const uint8_t opcode = code[at];
  const int32_t left = size - at;  // the bytes from the opcode on
  if (kWidths.bytes[opcode] >= left) return kStepTruncated;
  const uint8_t* operand = code + at + 1;
  switch (opcode) {
    case OPCODE_GETFRAME:
      // A member before a local: "getframe getofield" also reads a local.
      if (left >= kMemberUpdateBytes && isMemberUpdate(code + at)) return kStepMemberUpdate;
      if (left > 6 && operand[0] == OPCODE_GETOFIELD && isGetField(operand[3])) return kStepMemberGet;
      if (left > 6 && operand[0] == OPCODE_GETOFIELD && isSetField(operand[3])) return kStepMemberSet;
      // A method's result read from its frame as it returns; the object
      // a method is called on read from a local.
      if (left > 4 && isGetField(operand[0]) && operand[3] == OPCODE_RETURN) return kStepLocalReturn;
      if (left > 6 && operand[0] == OPCODE_GETOFIELD && operand[3] == OPCODE_INVOKE) return kStepLocalInvoke;
      if (left > 3 && isGetField(operand[0])) {
        if (left > 7 && operand[3] == OPCODE_GETFRAME && isGetField(operand[4])) {
          // The second local at once taken by an operation with a constant
          // ("s + i mod 7").
          const uint8_t constant = left > 8 ? operand[7] : static_cast<uint8_t>(OPCODE_NOP);
          if ((kWidths.smallConstant[constant] != 0 || constant == OPCODE_LDICONST_0) && left > 9 &&
              takesConstant(operand[8])) {
            return kStepLocalsSmallConstant;
          }
          if (constant == OPCODE_BIPUSH && left > 10 && takesConstant(operand[9])) return kStepLocalsByteConstant;
          // The two taken by a float operation ("zr * zr").
          if (left > 8 && isFloatOperation(operand[7])) {
            return static_cast<uint8_t>(kStepLocalsFloatAdd + floatOperationIndex(operand[7]));
          }
          return kStepLocalGets;
        }
        if (left > 7 && operand[3] == OPCODE_GETFRAME && isSetField(operand[4])) return kStepLocalCopy;
        if (left >= kFloatLocalConstantBytes && operand[3] == OPCODE_LDFC1 && isFloatOperation(operand[5])) {
          return kStepLocalFloatConstant;
        }
        const uint8_t constant = left > 4 ? operand[3] : static_cast<uint8_t>(OPCODE_NOP);
        if (kWidths.smallConstant[constant] != 0 || constant == OPCODE_LDICONST_0) {
          if (left > 5 && takesConstant(operand[4])) return kStepLocalSmallConstant;
        }
        if (constant == OPCODE_BIPUSH && left > 6 && takesConstant(operand[5])) return kStepLocalByteConstant;
        if (constant == OPCODE_B2IPUSH && left > 7 && takesConstant(operand[6])) return kStepLocalWordConstant;
        return kStepLocalGet;
      }
      if (left > 3 && isSetField(operand[0])) {
        return left > 7 && operand[3] == OPCODE_GETFRAME && isSetField(operand[4]) ? kStepLocalSets : kStepLocalSet;
      }
      break;
    case OPCODE_LDICONST_M1:
    case OPCODE_LDICONST_0:
    case OPCODE_LDICONST_1:
      if (left > 1 && takesConstant(operand[0])) return kStepSmallConstantOperation;
      break;
    case OPCODE_BIPUSH:
      if (left > 2 && takesConstant(operand[1])) return kStepByteConstantOperation;
      break;
    case OPCODE_B2IPUSH:
      if (left > 3 && takesConstant(operand[2])) return kStepWordConstantOperation;
      break;
    case OPCODE_RDUP:
      // Groups whose jump leaves the code run one by one, to report it.
      if (left >= kForTestBytes && isForm(kForTest, code + at) && jumpsInside(code, size, at, kForTestBytes)) {
        return kStepForTest;
      }
      if (left >= kForSignedTestBytes && isForSignedTest(code + at) &&
          jumpsInside(code, size, at, kForSignedTestBytes)) {
        return kStepForSignedTest;
      }
      if (left >= kForStepBytes && isForm(kForStep, code + at) && jumpsInside(code, size, at, kForStepBytes)) {
        return kStepForStep;
      }
      break;
    case OPCODE_IADD:
    case OPCODE_ISUB:
      if (left > 4 && operand[0] == OPCODE_GETFRAME && isSetField(operand[1])) {
        return opcode == OPCODE_IADD ? kStepAddStore : kStepSubStore;
      }
      break;
    case OPCODE_LDFC1:
      if (left >= kFloatLocalConstantBytes && operand[1] == OPCODE_GETFRAME && isGetField(operand[2]) &&
          isFloatOperation(operand[5])) {
        return kStepFloatConstantLocal;
      }
      if (left >= kFloatConstantCompareJumpBytes && operand[1] == OPCODE_FCMP && isConditionalJump(operand[2]) &&
          jumpsInside(code, size, at, kFloatConstantCompareJumpBytes)) {
        return kStepFloatConstantCompareJump;
      }
      if (left >= kFloatConstantOperationBytes && (isFloatOperation(operand[1]) || operand[1] == OPCODE_FCMP)) {
        return kStepFloatConstantOperation;
      }
      break;
    case OPCODE_FCMP:
      if (left >= kFloatCompareJumpBytes && isConditionalJump(operand[0]) &&
          jumpsInside(code, size, at, kFloatCompareJumpBytes)) {
        return kStepFloatCompareJump;
      }
      break;
    case OPCODE_FADD:
    case OPCODE_FSUB:
    case OPCODE_FMUL:
    case OPCODE_FDIV:
      if (left > 4 && operand[0] == OPCODE_GETFRAME && isSetField(operand[1])) {
        return static_cast<uint8_t>(kStepFloatAddStore + floatOperationIndex(opcode));
      }
      break;
    case OPCODE_B2CPUSH:
      if (left >= kNewFrameBytes && operand[2] == OPCODE_NEWOBJ && operand[3] == OPCODE_SETFRAME) return kStepNewFrame;
      break;
    case OPCODE_NEWSTRING:
      if (left >= kConcatenationInstructions && isConcatenation(code + at)) return kStepConcatenation;
      break;
    case OPCODE_LDRENTRY:
      if (left > 1 && isGetReference(operand[0])) return kStepEntryGet;
      if (left > 1 && isSetReference(operand[0])) return kStepEntrySet;
      break;
    case OPCODE_SWAP:
      if (left >= kLengthConcatenationBytes && isLengthConcatenation(code + at)) return kStepLengthConcatenation;
      break;
    default:
      break;
  }
  return kWidths.handler[opcode];
}

}  // namespace

namespace {

// A constant pushed at the offset by an instruction the plan runs on its
// own (its operand inside the code): its value and bytes; 0 bytes for any
// other.
int32_t constantAt(const uint8_t* code, const CodeStep* plan, int32_t at, int32_t& value) {
  // The plan's opcode: the end of the code has an entry, but no byte.
  const uint8_t opcode = plan[at].opcode;
  if (plan[at].step != kWidths.handler[opcode]) return 0;
  switch (opcode) {
    case OPCODE_LDICONST_M1:
    case OPCODE_LDICONST_0:
    case OPCODE_LDICONST_1: value = kWidths.smallConstant[opcode]; return 1;
    case OPCODE_BIPUSH: value = readS8(code + at + 1); return 2;
    case OPCODE_B2IPUSH: value = readS16(code + at + 1); return 3;
    default: return 0;
  }
}

// "constant, getframe, set?field local", then the local's return at once
// or after a goto inside the code: the local assigned, the constant and
// the instructions to the RETURN; false for anything else.
bool constantReturned(const uint8_t* code, int32_t size, const CodeStep* plan, int32_t at, BaseCase& found) {
  int32_t value = 0;
  const int32_t constantBytes = constantAt(code, plan, at, value);
  if (constantBytes == 0 || plan[at + constantBytes].step != kStepLocalSet) return false;
  const int32_t store = at + constantBytes;
  int32_t returnAt = store + kFrameStoreBytes;
  int32_t instructions = 1 + kFrameStoreInstructions + kLocalReturnInstructions;
  if (plan[returnAt].step == kWidths.handler[OPCODE_GOTO]) {
    // The goto's operand lies inside the code, its target checked here.
    const int32_t target = returnAt + 3 + readS16(code + returnAt + 1);
    if (target < 0 || target > size) return false;
    returnAt = target;
    ++instructions;
  }
  if (plan[returnAt].step != kStepLocalReturn) return false;
  const uint32_t assigned = frameStoreField(code + store);
  if (readU16(code + returnAt + 2) != assigned) return false;
  found.assigned = assigned;
  found.answersConstant = true;
  found.answer = value;
  found.instructions = instructions;
  return true;
}

}  // namespace

TakenRange takenRange(uint8_t opcode, bool whether, int32_t constant) {
  // The differences that take the jump, from the smallest (unsigned, from
  // the lowest bits up, as the range wraps) and how many follow it.
  constexpr uint32_t kLowest = 0x80000000u;
  TakenRange taken;
  switch (opcode) {
    case OPCODE_IFEQ: taken = {0, 0}; break;
    case OPCODE_IFNE: taken = {1, 0xFFFFFFFEu}; break;
    case OPCODE_IFLT: taken = {kLowest, 0x7FFFFFFFu}; break;
    case OPCODE_IFLE: taken = {kLowest, 0x80000000u}; break;
    case OPCODE_IFGT: taken = {1, 0x7FFFFFFEu}; break;
    default: taken = {0, 0x7FFFFFFFu}; break;
  }
  // The other differences start right after the taken ones and fill the
  // rest of the circle; none of the ranges above is the whole of it.
  if (!whether) taken = {taken.from + taken.span + 1, 0xFFFFFFFEu - taken.span};
  taken.from += bits(constant);
  return taken;
}

bool findBaseCase(const uint8_t* code, int32_t size, const CodeStep* plan, int32_t at, uint32_t argument,
                  BaseCase& found) {
  const int32_t constantStep = plan[at].step - kStepLocalSmallCompare;
  if (constantStep < 0 || constantStep >= 3 || readU16(code + at + 2) != argument) return false;
  // The plan checked the group's jump and the branch's own when it made
  // these steps: every offset below lies inside the code.
  const int32_t jumpAt = at + kLocalConstantBytes[constantStep];
  const int32_t after = jumpAt + 3;
  for (const bool onJump : {false, true}) {
    found.test = plan[jumpAt].opcode;
    found.onJump = onJump;
    found.constant = plan[at].jump;
    // The step's kind first: its bytes lie inside the code only where it
    // is one of these.
    const int32_t copy = onJump ? after + plan[jumpAt].jump : after;
    if (constantReturned(code, size, plan, copy, found)) {
      found.instructions += kLocalCompareInstructions;
      return true;
    }
    const bool withJump = plan[copy].step == kStepLocalCopyReturn;
    if (!withJump && plan[copy].step != kStepLocalCopy) continue;
    // The local's return right after the assignment, or where its jump
    // lands.
    int32_t returnAt = copy + kLocalCopyBytes;
    int32_t instructions = kLocalCompareInstructions + kLocalCopyInstructions + kLocalReturnInstructions;
    if (withJump) {
      returnAt += 3 + plan[copy].jump;
      ++instructions;
    } else if (plan[returnAt].step != kStepLocalReturn) {
      continue;
    }
    if (readU16(code + copy + 2) != argument) continue;
    const uint32_t assigned = readU16(code + copy + 6);
    const uint32_t returned = readU16(code + returnAt + 2);
    if (returned != assigned && returned != argument) continue;
    found.assigned = assigned;
    found.answersConstant = false;
    found.instructions = instructions;
    return true;
  }
  return false;
}

int32_t makePlan(const uint8_t* code, int32_t size, const void* const* handlers, std::vector<CodeStep>& plan,
                 bool sites) {
  int32_t callSites = 0;
  plan.resize(static_cast<size_t>(size) + 1);
  for (int32_t at = 0; at < size; ++at) {
    CodeStep& entry = plan[static_cast<size_t>(at)];
    entry.step = planStep(code, size, at);
    entry.run = handlers[entry.step];
    entry.opcode = code[at];
    entry.next = at + 1 + kWidths.bytes[code[at]];
    entry.jump = 0;
    // A local's constant: the operand of the instruction after the local.
    if (entry.step == kStepLocalSmallConstant) entry.jump = kWidths.smallConstant[code[at + 4]];
    if (entry.step == kStepLocalsSmallConstant) entry.jump = kWidths.smallConstant[code[at + 8]];
    if (entry.step == kStepLocalsByteConstant) entry.jump = static_cast<int16_t>(readS8(code + at + 9));
    if (entry.step == kStepLocalByteConstant) entry.jump = static_cast<int16_t>(readS8(code + at + 5));
    if (entry.step == kStepLocalWordConstant) entry.jump = static_cast<int16_t>(readS16(code + at + 5));
    if (entry.step == kStepForTest) entry.jump = static_cast<int16_t>(groupJump(code, at, kForTestBytes));
    if (entry.step == kStepFloatCompareJump) {
      entry.jump = static_cast<int16_t>(groupJump(code, at, kFloatCompareJumpBytes));
    }
    if (entry.step == kStepFloatConstantCompareJump) {
      entry.jump = static_cast<int16_t>(groupJump(code, at, kFloatConstantCompareJumpBytes));
    }
    if (entry.step == kStepForSignedTest) {
      entry.jump = static_cast<int16_t>(groupJump(code, at, kForSignedTestBytes));
    }
    if (entry.step == kStepForStep) entry.jump = static_cast<int16_t>(groupJump(code, at, kForStepBytes));
    if (entry.step == kStepNewFrame) entry.jump = static_cast<int16_t>(frameStores(code, size, at + kNewFrameBytes));
    if (entry.step == kWidths.handler[OPCODE_INVOKE]) {
      entry.jump = -1;
      if (sites && callSites < INT16_MAX) entry.jump = static_cast<int16_t>(callSites++);
    }
  }
  for (int32_t at = 0; at < size; ++at) {
    CodeStep& entry = plan[static_cast<size_t>(at)];
    // A comparison of a local with a constant whose result a conditional
    // jump inside the code takes at once ("if n < 2"): the jump's
    // displacement is its own entry's.
    const int32_t constantStep = entry.step - kStepLocalSmallConstant;
    if (constantStep >= 0 && constantStep < 3) {
      const int32_t jumpAt = at + kLocalConstantBytes[constantStep];
      if (code[jumpAt - 1] == OPCODE_ICMP && jumpAt + 2 < size && isConditionalJump(code[jumpAt]) &&
          jumpsInside(code, size, jumpAt, 3)) {
        plan[static_cast<size_t>(jumpAt)].jump = static_cast<int16_t>(groupJump(code, jumpAt, 3));
        entry.step = static_cast<uint8_t>(kStepLocalSmallCompare + constantStep);
        entry.run = handlers[entry.step];
      }
    }
    // The sum or difference of the two locals' values stored in a local at
    // once ("s = s + i mod 7").
    if (entry.step == kStepLocalsSmallConstant || entry.step == kStepLocalsByteConstant) {
      const int32_t sumAt = at + (entry.step == kStepLocalsSmallConstant ? 10 : 11);
      if (sumAt + kSumStoreBytes <= size && (code[sumAt] == OPCODE_IADD || code[sumAt] == OPCODE_ISUB) &&
          code[sumAt + 1] == OPCODE_GETFRAME && isSetField(code[sumAt + 2])) {
        entry.step = entry.step == kStepLocalsSmallConstant ? kStepLocalsSmallConstantSum : kStepLocalsByteConstantSum;
        // A remainder added, of a divisor that can neither fault nor
        // overflow: the step need not look at the operation at all.
        if (entry.step == kStepLocalsByteConstantSum && code[sumAt - 1] == OPCODE_IREM && code[sumAt] == OPCODE_IADD &&
            entry.jump != 0 && entry.jump != -1) {
          entry.step = kStepLocalsByteRemainderSum;
        }
        entry.run = handlers[entry.step];
      }
    }
    // A local assigned to another just before a jump inside the code (the
    // end of a branch of an "if"): the jump's displacement is the entry's.
    if (entry.step == kStepLocalCopy && at + kLocalCopyBytes + 2 < size && code[at + kLocalCopyBytes] == OPCODE_GOTO &&
        jumpsInside(code, size, at + kLocalCopyBytes, 3)) {
      entry.step = kStepLocalCopyGoto;
      entry.jump = static_cast<int16_t>(groupJump(code, at + kLocalCopyBytes, 3));
      // The branch's end is the method's: a local returned ("fib = n",
      // then "return fib").
      const int32_t target = at + kLocalCopyBytes + 3 + entry.jump;
      if (target + kLocalReturnBytes <= size && planStep(code, size, target) == kStepLocalReturn) {
        entry.step = kStepLocalCopyReturn;
      }
      entry.run = handlers[entry.step];
    }
    // A local with a constant, or a constant alone, pushed as the argument
    // just before the object a method is called on is read from a local
    // and the call made ("fib(n - 1)", "call tick(1)").
    const bool small = entry.step == kWidths.handler[OPCODE_LDICONST_M1] ||
                       entry.step == kWidths.handler[OPCODE_LDICONST_0] || entry.step == kWidths.handler[OPCODE_LDICONST_1];
    const bool byte = entry.step == kWidths.handler[OPCODE_BIPUSH];
    const int32_t argumentBytes = entry.step == kStepLocalSmallConstant  ? kLocalConstantBytes[0]
                                  : entry.step == kStepLocalByteConstant ? kLocalConstantBytes[1]
                                  : small                                ? 1
                                  : byte                                 ? 2
                                                                         : 0;
    if (argumentBytes > 0 && at + argumentBytes + kLocalInvokeBytes <= size &&
        plan[static_cast<size_t>(at + argumentBytes)].step == kStepLocalInvoke) {
      entry.step = entry.step == kStepLocalSmallConstant  ? kStepLocalSmallConstantInvoke
                   : entry.step == kStepLocalByteConstant ? kStepLocalByteConstantInvoke
                   : small                                ? kStepSmallConstantInvoke
                                                          : kStepByteConstantInvoke;
      entry.run = handlers[entry.step];
    }
    // A sum stored in a local that is at once read back and returned (the
    // result of "fib = fib(n - 1) + fib(n - 2)" at the end of the method).
    if (entry.step == kStepAddStore && at + kAddStoreBytes + kLocalReturnBytes <= size &&
        plan[static_cast<size_t>(at + kAddStoreBytes)].step == kStepLocalReturn) {
      entry.step = kStepAddStoreReturn;
      entry.run = handlers[entry.step];
    }
    // A FOR loop's step that jumps back to its test runs as one with it.
    if (entry.step != kStepForStep) continue;
    const uint8_t test = plan[static_cast<size_t>(at + kForStepBytes + entry.jump)].step;
    if (test != kStepForTest && test != kStepForSignedTest) continue;
    entry.step = test == kStepForTest ? kStepForLoop : kStepForSignedLoop;
    entry.run = handlers[entry.step];
  }
  CodeStep& end = plan[static_cast<size_t>(size)];
  end.step = kStepEnd;
  end.run = handlers[kStepEnd];
  end.opcode = OPCODE_NOP;
  end.next = size;
  return callSites;
}

}  // namespace codeplan
