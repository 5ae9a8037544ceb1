// Compiled alone: it has compile options of its own (see CMakeLists.txt), which a batch would not pass.
#include "vm/Interpreter.h"
#include "vm/InterpreterBlocks.h"
#include "vm/InterpreterCompose.h"
#include "vm/InterpreterFrames.h"
#include "vm/InterpreterLoopState.h"
#include "vm/InterpreterSteps.h"

#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/StringUtil.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/FloatBits.h"
#include "vm/InstructionOps.h"
#include "vm/Opcode.h"
#include "vm/OpcodeInfo.h"
#include "vm/OperandStack.h"
#include "vm/VMTrace.h"
#include "vm/VirtualMachine.h"
#include "vm/VmBuiltins.h"
#include "vm/VmCheck.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmHeap.h"

#include <array>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <type_traits>
#include <vector>

#if defined(__GNUC__)
#define QV_VM_LOOP_ALIGN __attribute__((aligned(64)))
#else
#define QV_VM_LOOP_ALIGN
#endif

namespace {

// The field the trace writes the instruction text in.
constexpr int kTraceTextWidth = 30;

}  // namespace

using namespace codeplan;

const CodeStep* Interpreter::planOf(VmCode* code, const uint8_t* codeSpace, int32_t codeSize,
                                    const void* const* handlers) {
  const VmCode* const bytesOf = code;
  if (code != nullptr && codeSpace == bytesOf->getCodeBytes().data() && codeSize == code->getCodeSize()) {
    std::vector<CodeStep>& plan = code->getPlan();
    if (code->getPlanOf() != codeSpace || plan.size() != static_cast<size_t>(codeSize) + 1) {
      const int32_t sites = makePlan(codeSpace, codeSize, handlers, plan, true);
      code->getCallSites().assign(static_cast<size_t>(sites), VmCode::CallSite());
      code->setPlanOf(codeSpace);
    }
    return plan.data();
  }
  // Bytes that are not (or no longer) those of the machine's code object.
  makePlan(codeSpace, codeSize, handlers, mLoosePlan, false);
  return mLoosePlan.data();
}

Interpreter::Interpreter(VirtualMachine& vm)
    : mVM(vm), mStack(vm.mStackOps.getOperandStack()), mCalls(vm.mCallStack), mLogLetters(ErrorLog::enabledLetters()) {}

int32_t Interpreter::executedOperandBytes(uint8_t opcode) { return kWidths.bytes[opcode]; }

int32_t Interpreter::run(int32_t count) {
  if (!mVM.mRunning) return EXIT_NOTRUNNING;
  if (!mVM.mCode) {
    // Nothing to execute: the run ends as if it had failed.
    ErrorLog::suspend(__FILE__, __LINE__, "!!vc");
    mVM.mRunning = false;
    mVM.mLastRunCount = 0;
    return EXIT_ABORT;
  }
  const VMTrace trace(&mVM);
  const bool budgeted = count > 0;
  int32_t budget = budgeted ? count : 0;
  int32_t state = EXIT_CONTINUE;
  try {
    state = loop(budget, budgeted);
  } catch (const VmException& error) {
    reportException(error);
    state = EXIT_ABORT;
  } catch (...) {
    // Anything else passes to the caller; the machine is idle afterwards.
    mVM.mRunning = false;
    throw;
  }
  if (state == EXIT_CONTINUE) state = EXIT_ABORT;  // ran past the end of the code
  mVM.mLastRunCount = budgeted ? count - budget : 0;
  mVM.mRunning = isResumableExit(state);
  return state;
}

void Interpreter::reportException(const VmException& error) {
  ErrorLog::printError("VirtualMachine::run: exception %s thrown; VM aborted\n", error.getMessage());
  VirtualMachine::ErrorCallback callback = VirtualMachine::getErrorCallback();
  if (callback != nullptr) callback(error.getMessage());
}

void Interpreter::abortCleanup() {
  ErrorLog::printError("EXIT_ABORT: Clearing operand stack and call stack...\n");
  mCalls.clear();
  mStack.clear();
}


// Each instruction's code ends in its own jump to the next one's
// (labels as values, which GCC and Clang provide): what an instruction does
// before and after its own work is only what it needs. The loop's state
// and the small steps its instructions share are a LoopState, compiled
// into it.
#define QV_VM_HANDLER_LABEL(name, ...) &&op_##name,
// The next instruction, as the plan has it: run, or (while tracing or heap
// logging) run on its own, after its trace line. That its operands lie inside the code was checked when the plan was
// made: the plan runs an instruction that ends past the code as a step that
// reports it, and the end of the code as a step that ends the run.
#define QV_VM_DISPATCH()                                                     \
  do {                                                                       \
    s.at = s.plan + s.ip;                                                    \
    if (vm.mRecord || vm.mHeap.mLogging) goto single;                        \
    s.next = s.at->next;                                                     \
    vm.mIP = s.next;                                                         \
    goto* s.at->run;                                                         \
  } while (false)
// The end of an instruction that neither ends the run nor leaves the code.
#define QV_VM_NEXT                                                           \
  do {                                                                       \
    if (--s.untilCheck == 0) {                                               \
      state = EXIT_CONTINUE;                                                 \
      goto due;                                                              \
    }                                                                        \
    s.ip = s.next;                                                           \
    QV_VM_DISPATCH();                                                        \
  } while (false)
// The end of an instruction or plan step that ran no code on its way (no
// call, no release): nothing it did could switch tracing or heap logging, so
// the next one is dispatched without looking. While either is on, the
// countdown ends after every instruction (single), and the checks that are
// then due dispatch the next one. The machine's pointer is set once, for the
// next instruction (or for the check that is due).
#define QV_VM_NEXT_QUIET                                                     \
  do {                                                                       \
    if (--s.untilCheck == 0) {                                               \
      vm.mIP = s.next;                                                       \
      state = EXIT_CONTINUE;                                                 \
      goto due;                                                              \
    }                                                                        \
    s.ip = s.next;                                                           \
    s.at = s.plan + s.ip;                                                    \
    s.next = s.at->next;                                                     \
    vm.mIP = s.next;                                                         \
    goto* s.at->run;                                                         \
  } while (false)
// The end of any other instruction, with the state it leaves the run in
// (every way to the checks sets it, so that it is not kept between
// instructions).
#define QV_VM_END goto ended
// The operand bytes of the instruction.
#define QV_VM_OPERAND (s.codeSpace + s.ip + 1)
// The operand of a form's instruction i, and the offset after the form.
// (Positions taken where the code is compiled.)
#define QV_VM_AT(form, i) (std::integral_constant<int32_t, (form).at(i)>::value)
#define QV_VM_OPERAND_OF(form, i) (QV_VM_OPERAND + QV_VM_AT(form, i))
#define QV_VM_AFTER(form) (s.ip + std::integral_constant<int32_t, (form).bytes()>::value)
// The opcode of a form's instruction i, as the code has it.
#define QV_VM_OPCODE_OF(form, i) (s.codeSpace[s.ip + QV_VM_AT(form, i)])
// A composed step: its group's instructions run by their own actions
// (Interpreter::Composer); where one cannot run, the run goes on at it, and
// where the first cannot (or the countdown is shorter than the group), at
// the first instruction's own code.
#define QV_VM_COMPOSED(Name, ...)                                                                       \
  step_##Name : {                                                                                       \
    using Group = Composition<__VA_ARGS__>;                                                             \
    if (s.fusable(Group::kSize)) {                                                                      \
      Composer group(*this, s.codeSpace + s.ip);                                                    \
      const int32_t done = group.run<Group>();                                                          \
      if (done == Group::kSize) {                                                                       \
        s.fusedQuiet(Group::kSize - 1, QV_VM_AFTER(Group::kForm));                     \
        QV_VM_NEXT_QUIET;                                                                               \
      }                                                                                                 \
      if (done > 0) {                                                                                   \
        s.fusedQuiet(done - 1, s.ip + Group::kAt[done]);                                                \
        QV_VM_NEXT_QUIET;                                                                               \
      }                                                                                                 \
    }                                                                                                   \
  }                                                                                                     \
  goto* kHandlers[kWidths.handler[s.at->opcode]];

// The loop starts on a cache line boundary, so that where its hot paths fall
// against the lines does not move with the code linked before it (a shift of
// 16 bytes changed a call-heavy run's time by a quarter).
QV_VM_LOOP_ALIGN int32_t Interpreter::loop(int32_t& budgetLeft, bool budgeted) {
#define QV_VM_STEP_LABEL(name) &&step_##name,
  static const void* const kHandlers[] = {
      QV_VM_INSTRUCTIONS(QV_VM_HANDLER_LABEL) &&op_undefined, QV_VM_PLAN_STEPS(QV_VM_STEP_LABEL)};
#undef QV_VM_STEP_LABEL
  static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == kPlanSteps, "a handler for every plan step");
  VirtualMachine& vm = mVM;
  OperandStack& stack = mStack;
  LoopState s(*this, budgetLeft, budgeted, kHandlers);
  int32_t state = EXIT_CONTINUE;
  s.between = false;
  QV_VM_DISPATCH();
  // Values without a heap reference are moved in place below; anything
  // else, and every case that reports, goes through the stack's own
  // operations. Calls, returns and native code may change the code: what
  // ran so far is counted where it ran first.
  op_NOP:
  op_TRY:
  op_CATCH:
    QV_VM_NEXT_QUIET;

  // Arithmetic and conversions.
  op_IADD:
    if (!stack.integersInPlace(OPCODE_IADD)) stack.IAdd();
    QV_VM_NEXT_QUIET;
  op_ISUB:
    if (!stack.integersInPlace(OPCODE_ISUB)) stack.ISub();
    QV_VM_NEXT_QUIET;
  op_IMUL:
    if (!stack.integersInPlace(OPCODE_IMUL)) stack.IMult();
    QV_VM_NEXT_QUIET;
  op_IDIV:
    // Divisors 0 and -1 report or overflow: the stack's own operation.
    if (!stack.integersInPlace(OPCODE_IDIV)) stack.IDiv();
    QV_VM_NEXT_QUIET;
  op_IREM:
    if (!stack.integersInPlace(OPCODE_IREM)) stack.IRem();
    QV_VM_NEXT_QUIET;
  op_INEG:
    if (!stack.convertInPlace(VMINT, VMINT, iceop::neg)) stack.INeg();
    QV_VM_NEXT_QUIET;
  op_FADD:
    if (!stack.floatsInPlace(OPCODE_FADD)) stack.FAdd();
    QV_VM_NEXT_QUIET;
  op_FSUB:
    if (!stack.floatsInPlace(OPCODE_FSUB)) stack.FSub();
    QV_VM_NEXT_QUIET;
  op_FMUL:
    if (!stack.floatsInPlace(OPCODE_FMUL)) stack.FMult();
    QV_VM_NEXT_QUIET;
  op_FDIV:
    if (!stack.floatsInPlace(OPCODE_FDIV)) stack.FDiv();
    QV_VM_NEXT_QUIET;
  op_FNEG:
    if (!stack.convertInPlace(VMFLOAT, VMFLOAT, iceop::floatNegBits)) stack.FNeg();
    QV_VM_NEXT_QUIET;
  op_ISHL: stack.IShl(); QV_VM_NEXT_QUIET;
  op_ISHR: stack.IShr(); QV_VM_NEXT_QUIET;
  op_IUSHR: stack.UIShr(); QV_VM_NEXT_QUIET;
  op_IAND:
    if (!stack.intsInPlace(iceop::bitAnd)) stack.IAnd();
    QV_VM_NEXT_QUIET;
  op_IOR:
    if (!stack.intsInPlace(iceop::bitOr)) stack.IOr();
    QV_VM_NEXT_QUIET;
  op_IXOR: stack.IXor(); QV_VM_NEXT_QUIET;
  op_INOT: stack.INot(); QV_VM_NEXT_QUIET;
  op_I2F:
    if (!stack.convertInPlace(VMINT, VMFLOAT, [](int32_t value) { return bitsFromFloat(static_cast<float>(value)); })) {
      stack.I2F();
    }
    QV_VM_NEXT_QUIET;
  op_F2I:
    if (!stack.convertInPlace(VMFLOAT, VMINT, [](int32_t value) { return OperandStack::floatToInt(floatFromBits(value)); })) {
      stack.F2I();
    }
    QV_VM_NEXT_QUIET;

  // Constants.
  op_LDICONST_0: s.pushIntConstant(int32_t{0}); QV_VM_NEXT_QUIET;
  op_LDOCONST_NULL: stack.push(VmData()); QV_VM_NEXT_QUIET;
  op_LDICONST_M1: s.pushIntConstant(int32_t{-1}); QV_VM_NEXT_QUIET;
  op_LDICONST_1: s.pushIntConstant(int32_t{1}); QV_VM_NEXT_QUIET;
  op_LDFCONST_0: s.pushFloatConstant(0.0f); QV_VM_NEXT_QUIET;
  op_LDFCONST_M1: s.pushFloatConstant(-1.0f); QV_VM_NEXT_QUIET;
  op_LDFCONST_1: s.pushFloatConstant(1.0f); QV_VM_NEXT_QUIET;
  op_BIPUSH: s.pushIntConstant(readS8(QV_VM_OPERAND)); QV_VM_NEXT_QUIET;
  op_B2IPUSH: s.pushIntConstant(readS16(QV_VM_OPERAND)); QV_VM_NEXT_QUIET;
  op_B2CPUSH:
    pushClassRef(readU16(QV_VM_OPERAND));
    QV_VM_NEXT;
  step_NewFrame:
    // A method's first instructions make its frame object: "b2cpush
    // class, newobj, setframe", done without the class reference
    // passing through the stack.
    if (s.fusable(kNewFrameInstructions) && !vm.mCallStack.isEmpty() && !stack.isFull()) {
      VmClassID classID = kNoClassID;
      const VmClass* frameClass = frameClassOf(vm, readU16(QV_VM_OPERAND), classID);
      if (frameClass != nullptr && newFrameInParkedBlock(vm, *frameClass, classID)) {
        s.fusedQuiet(kNewFrameInstructions - 1, s.ip + kNewFrameBytes);
        QV_VM_NEXT_QUIET;
      }
      if (frameClass != nullptr) {
        s.fused(1, s.ip + kNewFrameBytes - 1);  // B2CPUSH is done; NEWOBJ runs
        {
          // The object goes to the frame without passing through the
          // stack, which has room for it; its scope ends before the jump.
          VmData object;
          int32_t offset = -1;
          QV_VM_CHECK(vm.makeObject(*frameClass, classID, object, &offset), "class ID of a loaded class");
          s.fused(1, s.ip + kNewFrameBytes);  // SETFRAME runs
          setFrameObject(object, offset, frameClass->getFields().count(), frameClass->getDestroyMethod() == -1);
        }
        QV_VM_NEXT;
      }
    }
    goto op_B2CPUSH;
  op_LDIC1: loadIntConst(QV_VM_OPERAND[0]); QV_VM_NEXT_QUIET;
  op_LDIC2: loadIntConst(readU16(QV_VM_OPERAND)); QV_VM_NEXT_QUIET;
  op_LDFC1: s.pushFloatFromPool(QV_VM_OPERAND[0]); QV_VM_NEXT_QUIET;
  op_LDFC2: s.pushFloatFromPool(readU16(QV_VM_OPERAND)); QV_VM_NEXT_QUIET;
  op_LDSC1: loadStringConst(QV_VM_OPERAND[0]); QV_VM_NEXT;
  op_LDSC2: loadStringConst(readU16(QV_VM_OPERAND)); QV_VM_NEXT;

  // Operand stack.
  op_POP:
    if (!stack.isEmpty() && !stack.mTop[-1].holdsHeapReference()) {
      (--stack.mTop)->detach();
      QV_VM_NEXT_QUIET;
    }
    stack.drop();
    QV_VM_NEXT;
  op_DUP: stack.dup(); QV_VM_NEXT_QUIET;
  op_SWAP: stack.swap(); QV_VM_NEXT_QUIET;
  op_BUBBLE: stack.bubble(QV_VM_OPERAND[0]); QV_VM_NEXT_QUIET;
  op_SINK: stack.sink(QV_VM_OPERAND[0]); QV_VM_NEXT_QUIET;
  op_RDUP:
    // The FOR loop's groups are the plan's steps below.
    if (stack.holds(QV_VM_OPERAND[0] + 1) && !stack.isFull() &&
               !stack.mTop[-1 - QV_VM_OPERAND[0]].holdsHeapReference()) {
      stack.pushPlain(stack.mTop[-1 - QV_VM_OPERAND[0]]);
    } else {
      stack.get(QV_VM_OPERAND[0]);
    }
    QV_VM_NEXT_QUIET;

  // Jumps.
  op_IFEQ: if (s.jumpIf([](int32_t value) { return value == 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFNE: if (s.jumpIf([](int32_t value) { return value != 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFLT: if (s.jumpIf([](int32_t value) { return value < 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFLE: if (s.jumpIf([](int32_t value) { return value <= 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFGT: if (s.jumpIf([](int32_t value) { return value > 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFGE: if (s.jumpIf([](int32_t value) { return value >= 0; })) QV_VM_NEXT_QUIET;
    QV_VM_NEXT;
  op_IFNULL: if (stack.pop().getType() == VMUNKNOWN) s.next = jump(readS16(QV_VM_OPERAND)); QV_VM_NEXT;
  op_IFNONNULL: if (stack.pop().getType() != VMUNKNOWN) s.next = jump(readS16(QV_VM_OPERAND)); QV_VM_NEXT;
  op_GOTO: s.jumpBy(readS16(QV_VM_OPERAND)); QV_VM_NEXT_QUIET;

  // Comparisons.
  op_ICMP:
    if (!stack.integersInPlace(OPCODE_ICMP)) stack.ICmp();
    QV_VM_NEXT_QUIET;
  op_OCMP:
    if (compareObjectsInPlace(vm)) QV_VM_NEXT_QUIET;
    stack.OCmp();
    QV_VM_NEXT;
  op_ISEQ: stack.IsEq(); QV_VM_NEXT_QUIET;
  op_ISNE: stack.IsNe(); QV_VM_NEXT_QUIET;
  op_ISLT: stack.IsLt(); QV_VM_NEXT_QUIET;
  op_ISLE: stack.IsLe(); QV_VM_NEXT_QUIET;
  op_ISGT: stack.IsGt(); QV_VM_NEXT_QUIET;
  op_ISGE: stack.IsGe(); QV_VM_NEXT_QUIET;
  op_FCMP:
    if (!stack.floatsInPlace(OPCODE_FCMP)) stack.FCmp();
    QV_VM_NEXT_QUIET;
  op_STRCMP: compareStrings(); QV_VM_NEXT;
  op_HCMP: compareHandlers(); QV_VM_NEXT;

  // Objects and arrays.
  op_NEWOBJ: newObject(); QV_VM_NEXT;
  op_NEWARRAY:
  op_NEWOARRAY: newArray(VMUNKNOWN); QV_VM_NEXT;
  op_NEWIARRAY: newArray(VMINT); QV_VM_NEXT;
  op_NEWFARRAY: newArray(VMFLOAT); QV_VM_NEXT;
  op_NEWSARRAY: newArray(VMSTRING); QV_VM_NEXT;
  op_ARRAYLENGTH: arrayLength(); QV_VM_NEXT;
  op_DOWNCAST: state = downcast(readU16(QV_VM_OPERAND)); QV_VM_END;

  // Calls, frames and handlers.
  op_INVOKE:
    // A method of the same code: nothing to count elsewhere, no code to
    // follow, nothing ran that could change the tick limit. A call this
    // site made before, its frame made and its arguments stored as then
    // (never while tracing).
    if (s.plan[s.ip].jump >= 0) {
      const int32_t entered = callQuickly<false>(vm, *s.code, s.plan[s.ip].jump, s.untilCheck, nullptr, nullptr);
      if (entered > 0) {
        s.fusedQuiet(entered, vm.mIP);
        QV_VM_NEXT_QUIET;
      }
    }
    if (!vm.mRecord) {
      const int32_t entry = invokeWithinCode(vm, readU16(QV_VM_OPERAND), s.plan[s.ip].jump);
      if (entry >= 0) {
        s.next = entry;
        // The method's frame made and its object and arguments stored,
        // as its first instructions do, in the same step.
        if (s.plan[entry].step == kStepNewFrame && !vm.mHeap.mLogging) {
          // Neither tracing nor heap logging is on, and the new frame ran
          // no code.
          const int32_t entered = enterFrame(vm, s.plan, entry, s.plan[entry].jump, s.untilCheck, s.plan[s.ip].jump);
          if (entered > 0) {
            s.fusedQuiet(entered, vm.mIP);
            QV_VM_NEXT_QUIET;
          }
        }
        QV_VM_NEXT_QUIET;
      }
    }
    s.flush();
    state = invoke(readU16(QV_VM_OPERAND));
    QV_VM_END;
  op_INVOKESTATIC: s.flush(); state = invokeStatic(readU16(QV_VM_OPERAND)); QV_VM_END;
  op_INVOKEINDIRECT: s.flush(); invokeIndirect(); state = EXIT_CONTINUE; QV_VM_END;
  op_INVOKENATIVE: s.flush();
    invokeNative(readU16(QV_VM_OPERAND));
    // Native code may have changed the tick limit.
    s.recount();
    state = EXIT_CONTINUE;
    QV_VM_END;
  op_INVOKEBUILTIN:
    // A built-in runs no code, stays in the code and leaves the tick
    // limit as it is: an instruction like any other. A part of a string
    // that the next one reads at once (asc(mid(...))) is read where it is.
    if (readU16(QV_VM_OPERAND) <= VmBuiltins::BI_MID3 && s.fusable(2) &&
        s.next == s.ip + 1 + kWidths.bytes[OPCODE_INVOKEBUILTIN] &&
        s.next + 1 + kWidths.bytes[OPCODE_INVOKEBUILTIN] <= s.codeSize && s.codeSpace[s.next] == OPCODE_INVOKEBUILTIN &&
        readPartAtOnce(static_cast<int32_t>(readU16(QV_VM_OPERAND)), static_cast<int32_t>(readU16(s.codeSpace + s.next + 1)))) {
      s.fused(1, s.next + 1 + kWidths.bytes[OPCODE_INVOKEBUILTIN]);
      QV_VM_NEXT;
    }
    VmBuiltins::callBuiltin(vm, static_cast<int32_t>(readU16(QV_VM_OPERAND)));
    QV_VM_NEXT;
  op_RETURN:
    if (!vm.mCallStack.isEmpty() && s.ownBytes) {
      // Back to a caller in the same code, from a frame of a known block.
      const CallFrame& top = vm.mCallStack.mTop[-1];
      // A quiet return runs nothing and stays in the code: what ran is
      // counted to it later, as to any instruction of the code. It is made
      // with neither tracing nor heap logging on.
      if (top.quietRelease && top.code.get() == s.code && returnQuietly(vm)) {
        s.next = s.inside(vm.mIP);
        QV_VM_NEXT_QUIET;
      }
      if (!vm.mRecord && top.returnIP != CallFrame::kNativeReturn && top.code.get() == s.code && top.fieldsOffset >= 0) {
        s.flush();
        if (returnWithinCode()) {
          s.next = s.inside(vm.mIP);
          QV_VM_NEXT_QUIET;
        }
        // The frame's release ran code: the loop follows the machine.
        state = EXIT_CONTINUE;
        QV_VM_END;
      }
    }
    s.flush();
    state = returnFromMethod();
    QV_VM_END;
  op_SETFRAME: setFrame(); QV_VM_NEXT;
  op_GETFRAME:
    // The locals' groups are the plan's steps below.
    if (!pushFrameObject(vm)) getFrame();
    QV_VM_NEXT_QUIET;
  op_BUILDHANDLER: buildHandler(readU16(QV_VM_OPERAND)); QV_VM_NEXT;

  // Fields and references.
  op_LDRFIELD:
    if (fieldRefInPlace(vm, readU16(QV_VM_OPERAND))) QV_VM_NEXT_QUIET;
    loadFieldRef(readU16(QV_VM_OPERAND));
    QV_VM_NEXT;
  op_LDRENTRY: loadEntryRef(); QV_VM_NEXT;
  op_GETIFIELD:
  op_GETOFIELD:
  op_GETFFIELD:
  op_GETSFIELD:
    // A field of an object that is not freed by its read runs no code.
    if (getSharedField(vm, readU16(QV_VM_OPERAND))) QV_VM_NEXT_QUIET;
    getField(readU16(QV_VM_OPERAND));
    QV_VM_NEXT;
  op_SETIFIELD:
  op_SETOFIELD:
  op_SETFFIELD:
  op_SETSFIELD:
    // Over a number, into an object that is not freed by the store.
    if (setSharedField(vm, readU16(QV_VM_OPERAND))) QV_VM_NEXT_QUIET;
    setField(readU16(QV_VM_OPERAND));
    QV_VM_NEXT;
  op_GETIREF:
  op_GETOREF:
  op_GETFREF:
  op_GETSREF:
    if (getRefInPlace(vm)) QV_VM_NEXT_QUIET;
    getRef();
    QV_VM_NEXT;
  op_SETIREF:
  op_SETOREF:
  op_SETFREF:
  op_SETSREF:
    if (setRefInPlace(vm)) QV_VM_NEXT_QUIET;
    setRef();
    QV_VM_NEXT;

  // Strings.
  op_NEWSTRING:
    newString();
    QV_VM_NEXT;
  step_Concatenation:
    if (s.fusable(kConcatenationInstructions) && concatenate()) {
      s.fused(kConcatenationInstructions - 1, s.ip + kConcatenationInstructions);
      QV_VM_NEXT;
    }
    goto op_NEWSTRING;
  step_LengthConcatenation:
    // The length of the string on top is read once, for the sum and for
    // the append.
    if (s.fusable(kLengthPrefixInstructions + kConcatenationInstructions)) {
      const int32_t length = lengthBeforeConcatenation();
      if (length >= 0) {
        // NEWSTRING is the instruction that runs (where a full heap
        // stops the run).
        s.fused(kLengthPrefixInstructions, s.ip + kLengthConcatenationBytes - kConcatenationInstructions + 1);
        if (concatenate(length)) {
          s.fused(kConcatenationInstructions - 1, s.ip + kLengthConcatenationBytes);
          QV_VM_NEXT;
        }
        // The four instructions before it are done; NEWSTRING runs next.
        ++s.untilCheck;
        s.fused(0, s.ip + kLengthPrefixBytes);
        QV_VM_NEXT;
      }
    }
    goto op_SWAP;
  op_STRINGLENGTH:
    if (!lengthInPlace()) stringLength();
    QV_VM_NEXT;
  op_GETCAPACITY: getCapacity(); QV_VM_NEXT;
  op_GETCHAR: getChar(); QV_VM_NEXT;
  op_SETCHAR: setChar(); QV_VM_NEXT;
  op_APPENDSTRING:
    if (!appendInPlace()) appendString();
    QV_VM_NEXT;

  // Run control.
  op_THROW: state = EXIT_THROW; QV_VM_END;
  op_EXIT: state = EXIT_NORMAL; QV_VM_END;
  op_YIELD: state = EXIT_YIELD; QV_VM_END;
  op_BREAKPOINT:
    vm.mIP = s.ip;  // the next run executes it again
    s.next = s.ip;
    state = EXIT_BREAKPOINT;
    QV_VM_END;

  // The instructions the compiler never writes (the list of
  // vm/InstructionSet.h).
#define QV_VM_REFUSED_CASE(name, report) \
  op_##name:                             \
  QV_THROW(VmInternalError, report);
  QV_VM_REFUSED(QV_VM_REFUSED_CASE)
#undef QV_VM_REFUSED_CASE

  op_undefined:
  op_INVOKESUPER:  // undefined values, INVOKESUPER among them
    ErrorLog::printError("VirtualMachine::run(): Invalid opcode %02x!  Memory problems?  Fix this!\n", s.at->opcode);
    QV_VM_NEXT;

  // The steps of the plan: each found in the code with all its bytes
  // inside it.
  step_Truncated:
    // Nothing of it runs; the machine stays on it.
    vm.mIP = s.ip;
    QV_VM_CHECK(kWidths.bytes[s.at->opcode] < s.codeSize - s.ip, "operand inside the code");
    QV_VM_NEXT;
  step_MemberGet:
    // A read takes at most a count: it runs no code.
    if (s.member(true)) {
      s.fusedQuiet(kMember.instructions() - 1, QV_VM_AFTER(kMember));
      QV_VM_NEXT_QUIET;
    }
    // The object's local, read on its own.
    goto step_LocalGet;
  step_MemberUpdate:
    if (s.fusable(kMemberUpdateInstructions) &&
        updateMember(vm, readU16(QV_VM_OPERAND_OF(kMemberUpdate, 1)), readU16(QV_VM_OPERAND_OF(kMemberUpdate, 2)),
                     readU16(QV_VM_OPERAND_OF(kMemberUpdate, 4)),
                     QV_VM_OPCODE_OF(kMemberUpdate, 5) == OPCODE_IADD ? 1 : -1)) {
      s.fusedQuiet(kMemberUpdateInstructions - 1, s.ip + kMemberUpdateBytes);
      QV_VM_NEXT_QUIET;
    }
    goto step_MemberGet;
  step_MemberSet:
    if (s.member(false)) {
      s.fused(kMember.instructions() - 1, QV_VM_AFTER(kMember));
      QV_VM_NEXT;
    }
    goto step_LocalGet;
  step_LocalGets:
    // Two locals read one after the other, as in most expressions: two
    // numbers at once, else one by one.
    if (s.fusable(kLocalGets.instructions()) &&
        getFrameNumbers(vm, readU16(QV_VM_OPERAND_OF(kLocalGets, 1)), readU16(QV_VM_OPERAND_OF(kLocalGets, 3)))) {
      s.fusedQuiet(kLocalGets.instructions() - 1, QV_VM_AFTER(kLocalGets));
      QV_VM_NEXT_QUIET;
    }
    if (s.fusable(kLocalGets.instructions()) && s.localGet()) {
      if (getFrameField(vm, readU16(QV_VM_OPERAND_OF(kLocalGets, 3)))) {
        s.fusedQuiet(kLocalGets.instructions() - 2, QV_VM_AFTER(kLocalGets));
      }
      QV_VM_NEXT_QUIET;
    }
    goto step_LocalGet;
  step_LocalsSmallConstantSum:
    // The same, the first local's value and the result added (or the
    // result taken from it) and stored in a local: nothing passes
    // through the stack.
    if (s.localUpdate<0>()) QV_VM_NEXT_QUIET;
    goto step_LocalsSmallConstant;
  step_LocalsByteConstantSum:
    if (s.localUpdate<1>()) QV_VM_NEXT_QUIET;
    goto step_LocalsByteConstant;
  step_LocalsByteRemainderSum:
    if (s.localRemainderUpdate()) QV_VM_NEXT_QUIET;
    goto step_LocalsByteConstantSum;
  step_LocalsSmallConstant:
    // Two locals read, the second at once taken by an operation with a
    // constant: two pushes, the constant's never made.
    if (s.localsWithConstant<0>()) QV_VM_NEXT_QUIET;
    goto step_LocalGets;
  step_LocalsByteConstant:
    if (s.localsWithConstant<1>()) QV_VM_NEXT_QUIET;
    goto step_LocalGets;
  step_LocalReturn:
    // The local pushed, then RETURN runs as its own code would.
    if (s.fusable(kLocalReturnInstructions) && getFrameField(vm, readU16(QV_VM_OPERAND_OF(kLocalReturn, 1)))) {
      s.fused(kLocalReturnInstructions - 1, QV_VM_AFTER(kLocalReturn));
      goto op_RETURN;
    }
    goto step_LocalGet;
  step_LocalInvoke:
    // The local is the object called: where the call site's frame can be
    // made again, straight from the local; else the local pushed, then
    // INVOKE runs as its own code would, from its own offset.
    if (s.fusable(kLocalInvokeInstructions) &&
        s.callFromLocal<false>(readU16(QV_VM_OPERAND_OF(kLocalInvoke, 1)), 0, 0, nullptr) != LoopState::kNotCalled) {
      QV_VM_NEXT_QUIET;
    }
    if (s.fusable(kLocalInvokeInstructions) && getFrameField(vm, readU16(QV_VM_OPERAND_OF(kLocalInvoke, 1)))) {
      s.fused(kLocalInvokeInstructions - 1, QV_VM_AFTER(kLocalInvoke));
      s.ip += kLocalInvoke.at(2);
      goto op_INVOKE;
    }
    goto step_LocalGet;
  step_LocalSmallConstantInvoke:
    // "n - 1" pushed as the argument, then the call as above; the
    // argument alone where the object cannot be read at once.
    switch (s.localArgumentForCall<0>()) {
      case LoopState::kCalled: QV_VM_NEXT_QUIET;
      case LoopState::kCall: goto op_INVOKE;
      case LoopState::kArgument: QV_VM_NEXT_QUIET;
      default: goto step_LocalSmallConstant;
    }
  step_LocalByteConstantInvoke:
    switch (s.localArgumentForCall<1>()) {
      case LoopState::kCalled: QV_VM_NEXT_QUIET;
      case LoopState::kCall: goto op_INVOKE;
      case LoopState::kArgument: QV_VM_NEXT_QUIET;
      default: goto step_LocalByteConstant;
    }
  step_SmallConstantInvoke:
    // A constant argument, then the call straight from the object's local;
    // the constant's own instruction where the call cannot be made so.
    if (s.constantArgumentCall(kWidths.smallConstant[s.at->opcode], 1)) QV_VM_NEXT_QUIET;
    goto* kHandlers[kWidths.handler[s.at->opcode]];
  step_ByteConstantInvoke:
    if (s.constantArgumentCall(readS8(QV_VM_OPERAND), 2)) QV_VM_NEXT_QUIET;
    goto op_BIPUSH;
  step_AddStoreReturn:
    // The sum stored, then read back and RETURN run as its own code would.
    if (s.fusable(kAddStoreInstructions + kLocalReturnInstructions) &&
        storeSum(vm, readU16(QV_VM_OPERAND_OF(kAddStore, 2)), 1)) {
      if (getFrameField(vm, readU16(QV_VM_OPERAND + kAddStoreBytes + kLocalReturn.at(1)))) {
        s.fused(kAddStoreInstructions + kLocalReturnInstructions - 1, s.ip + kAddStoreBytes + kLocalReturnBytes);
        goto op_RETURN;
      }
      s.fusedQuiet(kAddStoreInstructions - 1, s.ip + kAddStoreBytes);
      QV_VM_NEXT_QUIET;
    }
    goto step_AddStore;
  step_LocalGet:
    if (s.localGet()) QV_VM_NEXT_QUIET;
    goto op_GETFRAME;
  // A local read and at once taken by an operation with a constant, as in
  // "n - 1": one push of the result.
#define QV_VM_LOCAL_CONSTANT_STEP(Name, constant)                                                            \
  step_Local##Name##Constant:                                                                                \
    if (s.fusable(kLocalConstant[constant].instructions()) &&                                                \
        localConstant(vm, readU16(QV_VM_OPERAND_OF(kLocalConstant[constant], 1)),                           \
                      QV_VM_OPCODE_OF(kLocalConstant[constant], 3), s.at->jump)) {                           \
      s.fusedQuiet(kLocalConstant[constant].instructions() - 1, QV_VM_AFTER(kLocalConstant[constant]));      \
      QV_VM_NEXT_QUIET;                                                                                      \
    }                                                                                                        \
    goto step_LocalGet;
  QV_VM_LOCAL_CONSTANT_STEP(Small, 0)
  QV_VM_LOCAL_CONSTANT_STEP(Byte, 1)
  QV_VM_LOCAL_CONSTANT_STEP(Word, 2)
#undef QV_VM_LOCAL_CONSTANT_STEP
  step_LocalSmallCompare:
    // The comparison and its jump, without the difference passing
    // through the stack.
    if (s.fusable(kLocalCompareInstructions) && s.localCompare<0>()) QV_VM_NEXT_QUIET;
    goto step_LocalSmallConstant;
  step_LocalByteCompare:
    if (s.fusable(kLocalCompareInstructions) && s.localCompare<1>()) QV_VM_NEXT_QUIET;
    goto step_LocalByteConstant;
  step_LocalWordCompare:
    if (s.fusable(kLocalCompareInstructions) && s.localCompare<2>()) QV_VM_NEXT_QUIET;
    goto step_LocalWordConstant;
  step_LocalSets:
    // Two locals stored one after the other, as a method's first
    // instructions store its object and its first argument. A release
    // the first store makes may run code that switches tracing or heap
    // logging: the second pair is fused only where it still may be.
    if (s.fusable(2 * kFrameStoreInstructions) && s.localSet()) {
      if (!vm.mRecord && !vm.mHeap.mLogging) {
        vm.mIP = s.ip + 2 * kFrameStoreBytes;
        if (setFrameField(vm, readU16(QV_VM_OPERAND + kFrameStoreBytes + kFrameStore.at(1)))) {
          s.fused(kFrameStoreInstructions, s.ip + 2 * kFrameStoreBytes);
          QV_VM_NEXT;
        }
        vm.mIP = s.ip + kFrameStoreBytes;
      }
      QV_VM_NEXT;
    }
    goto step_LocalSet;
  step_LocalCopy:
    // A local assigned to another ("fib = n"): a number moves without
    // passing through the stack.
    if (s.fusable(kLocalCopyInstructions) &&
        copyFrameNumber(vm, readU16(QV_VM_OPERAND_OF(kLocalCopy, 1)), readU16(QV_VM_OPERAND_OF(kLocalCopy, 3)))) {
      s.fusedQuiet(kLocalCopyInstructions - 1, s.ip + kLocalCopyBytes);
      QV_VM_NEXT_QUIET;
    }
    goto step_LocalGet;
  step_LocalCopyGoto:
    // The jump after it too, its target checked when the plan was made.
    if (s.fusable(kLocalCopyGoto.instructions()) &&
        copyFrameNumber(vm, readU16(QV_VM_OPERAND_OF(kLocalCopy, 1)), readU16(QV_VM_OPERAND_OF(kLocalCopy, 3)))) {
      s.fusedQuiet(kLocalCopyInstructions, s.ip + kLocalCopyGoto.bytes() + s.at->jump);
      QV_VM_NEXT_QUIET;
    }
    goto step_LocalCopy;
  step_LocalCopyReturn:
    // The jump lands on a local's return: that local pushed, then RETURN
    // runs as its own code would.
    if (s.fusable(kLocalCopyGoto.instructions() + kLocalReturnInstructions) &&
        copyFrameNumber(vm, readU16(QV_VM_OPERAND_OF(kLocalCopy, 1)), readU16(QV_VM_OPERAND_OF(kLocalCopy, 3)))) {
      const int32_t target = s.ip + kLocalCopyGoto.bytes() + s.at->jump;
      if (getFrameField(vm, readU16(s.codeSpace + target + 1 + kLocalReturn.at(1)))) {
        s.fused(kLocalCopyInstructions + kLocalReturnInstructions, target + kLocalReturnBytes);
        goto op_RETURN;
      }
      s.fusedQuiet(kLocalCopyInstructions, target);
      QV_VM_NEXT_QUIET;
    }
    goto step_LocalCopyGoto;
  step_LocalSet: {
    // A number stored over a number released nothing: no code ran.
    bool quiet = false;
    if (s.localSet(&quiet)) {
      if (quiet) QV_VM_NEXT_QUIET;
      QV_VM_NEXT;
    }
  }
    goto op_GETFRAME;
  // An integer constant taken at once by the integer operation after it.
  QV_VM_COMPOSED(SmallConstantOperation, OPCODE_LDICONST_0, kAnyIntOperation)
  QV_VM_COMPOSED(ByteConstantOperation, OPCODE_BIPUSH, kAnyIntOperation)
  QV_VM_COMPOSED(WordConstantOperation, OPCODE_B2IPUSH, kAnyIntOperation)
  step_ForTest:
    if (s.fusable(kForTestInstructions)) {
      const VmData* top = nullptr;
      const VmData* variable = forVariable(vm, top);
      if (variable != nullptr && top[-kForLimitSlot].mType == VMINT) {
        const VmData& limit = top[-kForLimitSlot];
        const bool out = iceop::sub(limit.mInt, variable->mInt) < 0;
        s.fusedQuiet(kForTestInstructions - 1, s.ip + kForTestBytes + (out ? s.at->jump : 0));
        QV_VM_NEXT_QUIET;
      }
    }
    goto op_RDUP;
  step_ForLoop:
    // The step and the test it jumps back to, where all of both fit in
    // the countdown: the variable, the limit and the step checked once.
    if (s.fusable(kForStepInstructions + kForTestInstructions)) {
      const VmData* top = nullptr;
      VmData* variable = forVariable(vm, top);
      if (variable != nullptr && top[-kForLimitSlot].mType == VMINT && top[-kForStepSlot].mType == VMINT) {
        const VmData& limit = top[-kForLimitSlot];
        const VmData& step = top[-kForStepSlot];
        variable->mInt = iceop::add(variable->mInt, step.mInt);
        const int32_t test = s.ip + kForStepBytes + s.at->jump;
        const bool out = iceop::sub(limit.mInt, variable->mInt) < 0;
        s.fusedQuiet(kForStepInstructions + kForTestInstructions - 1, test + kForTestBytes + (out ? s.plan[test].jump : 0));
        QV_VM_NEXT_QUIET;
      }
    }
    goto step_ForStep;
  step_ForSignedTest:
    // The step's sign decides whether the swap runs, so the count of
    // instructions is known once the step is read.
    {
      const VmData* top = nullptr;
      const VmData* variable = forVariable(vm, top, kForSignedTest.peak());
      if (variable != nullptr && top[-kForLimitSlot].mType == VMINT && top[-kForStepSlot].mType == VMINT) {
        const int32_t instructions = kForSignedTestInstructions + (top[-kForStepSlot].mInt > 0 ? 0 : 1);
        if (s.fusable(instructions)) {
          const bool out = forSignedOut(top[-kForLimitSlot].mInt, variable->mInt, top[-kForStepSlot].mInt);
          s.fusedQuiet(instructions - 1, s.ip + kForSignedTestBytes + (out ? s.at->jump : 0));
          QV_VM_NEXT_QUIET;
        }
      }
    }
    goto op_RDUP;
  step_ForSignedLoop:
    {
      const VmData* top = nullptr;
      VmData* variable = forVariable(vm, top, kForSignedTest.peak());
      if (variable != nullptr && top[-kForLimitSlot].mType == VMINT && top[-kForStepSlot].mType == VMINT) {
        const int32_t instructions =
            kForStepInstructions + kForSignedTestInstructions + (top[-kForStepSlot].mInt > 0 ? 0 : 1);
        if (s.fusable(instructions)) {
          variable->mInt = iceop::add(variable->mInt, top[-kForStepSlot].mInt);
          const int32_t test = s.ip + kForStepBytes + s.at->jump;
          const bool out = forSignedOut(top[-kForLimitSlot].mInt, variable->mInt, top[-kForStepSlot].mInt);
          s.fusedQuiet(instructions - 1, test + kForSignedTestBytes + (out ? s.plan[test].jump : 0));
          QV_VM_NEXT_QUIET;
        }
      }
    }
    goto step_ForStep;
  step_ForStep:
    if (s.fusable(kForStepInstructions)) {
      const VmData* top = nullptr;
      VmData* variable = forVariable(vm, top);
      if (variable != nullptr && top[-kForStepSlot].mType == VMINT) {
        const VmData& step = top[-kForStepSlot];
        variable->mInt = iceop::add(variable->mInt, step.mInt);
        s.fusedQuiet(kForStepInstructions - 1, s.ip + kForStepBytes + s.at->jump);
        QV_VM_NEXT_QUIET;
      }
    }
    goto op_RDUP;
  step_AddStore:
    if (s.fusable(kAddStoreInstructions) && storeSum(vm, readU16(QV_VM_OPERAND_OF(kAddStore, 2)), 1)) {
      s.fusedQuiet(kAddStoreInstructions - 1, QV_VM_AFTER(kAddStore));
      QV_VM_NEXT_QUIET;
    }
    if (!stack.integersInPlace(OPCODE_IADD)) {
      stack.IAdd();
      QV_VM_NEXT;
    }
    s.storeInLocal();
    QV_VM_NEXT;
  step_SubStore:
    if (s.fusable(kAddStoreInstructions) && storeSum(vm, readU16(QV_VM_OPERAND_OF(kAddStore, 2)), -1)) {
      s.fusedQuiet(kAddStoreInstructions - 1, QV_VM_AFTER(kAddStore));
      QV_VM_NEXT_QUIET;
    }
    if (!stack.integersInPlace(OPCODE_ISUB)) {
      stack.ISub();
      QV_VM_NEXT;
    }
    s.storeInLocal();
    QV_VM_NEXT;
  // A float operation stored in a local, and one of two locals read.
#define QV_VM_FLOAT_STEPS(F) F(Add, FADD, floatAdd) F(Sub, FSUB, floatSub) F(Mul, FMUL, floatMul) F(Div, FDIV, floatDiv)
#define QV_VM_FLOAT_STEP(Name, OPCODE, operation)                                                            \
  step_Float##Name##Store:                                                                                   \
    if (s.fusable(kFloatStore.instructions()) &&                                                             \
        storeFloat(vm, readU16(QV_VM_OPERAND_OF(kFloatStore, 2)), iceop::operation)) {                       \
      s.fusedQuiet(kFloatStore.instructions() - 1, QV_VM_AFTER(kFloatStore));                                \
      QV_VM_NEXT_QUIET;                                                                                      \
    }                                                                                                        \
    goto op_##OPCODE;                                                                                        \
  step_LocalsFloat##Name:                                                                                    \
    if (s.fusable(kLocalsFloat.instructions()) &&                                                            \
        pushFloatOfLocals(vm, readU16(QV_VM_OPERAND_OF(kLocalsFloat, 1)), readU16(QV_VM_OPERAND_OF(kLocalsFloat, 3)), \
                          iceop::operation)) {                                                               \
      s.fusedQuiet(kLocalsFloat.instructions() - 1, QV_VM_AFTER(kLocalsFloat));                              \
      QV_VM_NEXT_QUIET;                                                                                      \
    }                                                                                                        \
    goto step_LocalGets;
  QV_VM_FLOAT_STEPS(QV_VM_FLOAT_STEP)
#undef QV_VM_FLOAT_STEP
#undef QV_VM_FLOAT_STEPS
  step_FloatCompareJump: {
    int32_t sign = 0;
    if (s.fusable(kFloatCompareJump.instructions()) && stack.popFloatComparison(sign)) {
      s.fusedQuiet(1, QV_VM_AFTER(kFloatCompareJump) + (jumpTaken(QV_VM_OPCODE_OF(kFloatCompareJump, 1), sign) ? s.at->jump : 0));
      QV_VM_NEXT_QUIET;
    }
  }
    goto op_FCMP;
  step_FloatConstantOperation:
    // The constant is not pushed: the operation takes it at once.
    if (s.fusable(kFloatConstantOperation.instructions()) &&
        s.floatConstantOperation(QV_VM_OPERAND[0], QV_VM_OPCODE_OF(kFloatConstantOperation, 1))) {
      s.fusedQuiet(1, s.ip + kFloatConstantOperationBytes);
      QV_VM_NEXT_QUIET;
    }
    goto op_LDFC1;
  step_FloatConstantCompareJump: {
    int32_t sign = 0;
    if (s.fusable(kFloatConstantCompareJump.instructions()) && s.compareWithFloatConstant(QV_VM_OPERAND[0], sign)) {
      s.fusedQuiet(2, QV_VM_AFTER(kFloatConstantCompareJump) +
                          (jumpTaken(QV_VM_OPCODE_OF(kFloatConstantCompareJump, 2), sign) ? s.at->jump : 0));
      QV_VM_NEXT_QUIET;
    }
  }
    goto op_LDFC1;
  step_LocalFloatConstant:
    // "x * 0.5": neither the local nor the constant is pushed.
    if (s.fusable(kFloatLocalConstantInstructions) &&
        s.floatOfLocalAndConstant(readU16(QV_VM_OPERAND_OF(kLocalFloatConstant, 1)),
                                  QV_VM_OPERAND_OF(kLocalFloatConstant, 2)[0], QV_VM_OPCODE_OF(kLocalFloatConstant, 3), false)) {
      s.fusedQuiet(kFloatLocalConstantInstructions - 1, s.ip + kFloatLocalConstantBytes);
      QV_VM_NEXT_QUIET;
    }
    goto step_LocalGet;
  step_FloatConstantLocal:
    // "2.0 * x".
    if (s.fusable(kFloatLocalConstantInstructions) &&
        s.floatOfLocalAndConstant(readU16(QV_VM_OPERAND_OF(kFloatConstantLocal, 2)),
                                  QV_VM_OPERAND_OF(kFloatConstantLocal, 0)[0], QV_VM_OPCODE_OF(kFloatConstantLocal, 3), true)) {
      s.fusedQuiet(kFloatLocalConstantInstructions - 1, s.ip + kFloatLocalConstantBytes);
      QV_VM_NEXT_QUIET;
    }
    goto op_LDFC1;
  step_EntryGet:
    // An array's element read: no pool index is made, and the count that
    // goes is not the array's last, so nothing runs.
    if (s.fusable(kEntry.instructions()) && getEntry(vm)) {
      s.fusedQuiet(kEntry.instructions() - 1, QV_VM_AFTER(kEntry));
      QV_VM_NEXT_QUIET;
    }
    goto op_LDRENTRY;
  step_EntrySet:
    // Written: the release of the element's old value may run code, from
    // after the pair.
    if (s.fusable(kEntry.instructions())) {
      vm.mIP = QV_VM_AFTER(kEntry);
      if (setEntry(vm)) {
        s.fused(kEntry.instructions() - 1, QV_VM_AFTER(kEntry));
        QV_VM_NEXT;
      }
      vm.mIP = s.next;
    }
    goto op_LDRENTRY;
  step_End:
    // Running off the code runs nothing more: the loop is between
    // instructions.
    s.between = true;
    return EXIT_CONTINUE;

single:
  // Each instruction on its own, traced; nothing is traced at the end of
  // the code nor where the operands run past it.
  if (s.at->step == kStepEnd) goto step_End;
  s.countdownOfOne();
  s.next = s.at->next;
  vm.mIP = s.next;
  if (s.at->step == kStepTruncated) goto step_Truncated;
  if (vm.mRecord) traceInstruction(s.ip);
  goto* kHandlers[kWidths.handler[s.at->opcode]];

ended:
  if (--s.untilCheck != 0 && state == EXIT_CONTINUE) goto advance;
due:
  state = s.check(state);
advance:
  s.advance();
  if (state == EXIT_CONTINUE) {
    s.between = false;
    QV_VM_DISPATCH();
  }
  return state;
}

#undef QV_VM_OPERAND
#undef QV_VM_END
#undef QV_VM_NEXT_QUIET
#undef QV_VM_NEXT
#undef QV_VM_DISPATCH
#undef QV_VM_HANDLER_LABEL
#undef QV_VM_OPERAND_OF
#undef QV_VM_AFTER
#undef QV_VM_OPCODE_OF
#undef QV_VM_AT

void Interpreter::traceInstruction(int32_t ip) const {
  if (!ErrorLog::isEnabled('e')) return;
  if (mStack.isEmpty()) {
    ErrorLog::printString("    <Empty>");
  } else {
    for (const VmData* it = mStack.begin(); it != mStack.end(); ++it) ErrorLog::printString("    [" + it->toString() + "]");
  }
  std::ostringstream text;
  mVM.mCode->printInstruction(text, ip);
  std::vector<std::string> parts;
  splitPath(mVM.mCode->getName(), parts);
  std::ostringstream line;
  line << std::hex << std::setw(4) << std::setfill('0') << ip << std::dec << std::setfill(' ') << ": " << std::left
       << std::setw(kTraceTextWidth) << text.str() << "VMF:" << parts[2] << " vm:" << mVM.getName();
  ErrorLog::printString(line.str());
}

namespace {

// The block of a string value in its machine's heap, found as blockOf
// finds it: none where the slow path would report.
bool findText(const VmData& value, VmHeap::StringBlock& block) {
  if (value.getPayload() == 0) return false;
  VirtualMachine* owner = VirtualMachine::findByID(value.getVMID());
  return owner != nullptr && owner->getHeap().findString(value.getReference(), block);
}

}  // namespace

bool Interpreter::lengthInPlace() {
  if (mStack.isEmpty() || mStack.mTop[-1].mType != VMSTRING) return false;
  VmHeap::StringBlock block;
  if (!findText(mStack.mTop[-1], block)) return false;
  const int32_t length = static_cast<int32_t>(VmHeap::textLength(block));
  // As STRINGLENGTH does it: the string taken off, the length pushed, then
  // the string dropped.
  const VmData text = mStack.takeTop();
  mStack.pushPlain(VmData(length));
  return true;
}

bool Interpreter::appendInPlace() {
  if (!mStack.holds(2) || mStack.mTop[-1].mType != VMSTRING || mStack.mTop[-2].mType != VMSTRING) return false;
  VmHeap::StringBlock source;
  VmHeap::StringBlock dest;
  if (!findText(mStack.mTop[-1], source) || !findText(mStack.mTop[-2], dest)) return false;
  const size_t sLen = VmHeap::textLength(source);
  const size_t dLen = VmHeap::textLength(dest);
  const size_t capacity = static_cast<size_t>(dest.items) * VmHeap::kCharsPerItem - 1;
  if (sLen + dLen > capacity) return false;
  // One string may be both: its bytes below sLen are read, those from
  // dLen = sLen on written.
  std::memmove(dest.bytes + dLen, source.bytes, sLen);
  // At full capacity the block's last byte, which is always zero, ends the
  // text.
  if (dLen + sLen < capacity) dest.bytes[dLen + sLen] = '\0';
  VmHeap::noteText(dest, dLen + sLen, VmHeap::isPlain(source) && VmHeap::isPlain(dest));
  // The source goes; the destination stays on top.
  const VmData gone = mStack.takeTop();
  return true;
}

bool Interpreter::concatenate(int32_t secondKnown) {
  if (!mStack.holds(3)) return false;
  const VmData& capacityValue = mStack.mTop[-1];
  const VmData& second = mStack.mTop[-2];  // appended first
  const VmData& first = mStack.mTop[-3];
  if (capacityValue.mType != VMINT || capacityValue.mInt < 0 || second.mType != VMSTRING || first.mType != VMSTRING) {
    return false;
  }
  VmHeap& heap = mVM.mHeap;
  const int32_t wanted = capacityValue.mInt;
  if (!heap.mItems || static_cast<int64_t>(wanted) >= static_cast<int64_t>(heap.mItemCount) * VmHeap::kCharsPerItem) {
    return false;
  }
  VmHeap::StringBlock secondBlock;
  VmHeap::StringBlock firstBlock;
  if (!findText(second, secondBlock) || !findText(first, firstBlock)) return false;
  const size_t secondLength = secondKnown >= 0 ? static_cast<size_t>(secondKnown) : VmHeap::textLength(secondBlock);
  const size_t firstLength = VmHeap::textLength(firstBlock);
  const size_t capacity = static_cast<size_t>(VmHeap::itemsForText(static_cast<size_t>(wanted))) * VmHeap::kCharsPerItem - 1;
  if (secondLength + firstLength > capacity) return false;
  // Read before the allocation, which may move the notes.
  const bool plain = VmHeap::isPlain(secondBlock) && VmHeap::isPlain(firstBlock);

  // NEWSTRING: the capacity goes, the buffer is made (an exhausted heap
  // ends the run here, as the instruction itself would) with the two
  // appends' bytes.
  (--mStack.mTop)->detach();
  const PoolReference pr =
      heap.allocateJoined(wanted, secondBlock.bytes, secondLength, firstBlock.bytes, firstLength, plain);
  // The strings go in the order the appends drop them; the buffer takes
  // their place.
  { const VmData appendedFirst = mStack.takeTop(); }
  const VmData gone = mStack.takeTop();
  mStack.push(VmData(VmData::Raw{}, mVM.mID, VMSTRING, static_cast<int32_t>(pr)));
  return true;
}

int32_t Interpreter::lengthBeforeConcatenation() {
  // "swap, rdup 1, stringlength, iadd" over a string, an integer and a
  // string: the integer and the top string change places and the integer
  // becomes the sum with the string's length.
  if (!mStack.holds(3) || mStack.isFull()) return -1;
  VmData* const top = mStack.mTop;
  if (top[-1].mType != VMSTRING || top[-2].mType != VMINT || top[-3].mType != VMSTRING) return -1;
  VmHeap::StringBlock block;
  if (!findText(top[-1], block)) return -1;
  const int32_t length = static_cast<int32_t>(VmHeap::textLength(block));
  // The copy of the string that STRINGLENGTH takes off only gives back a
  // count that the string below it keeps: no count changes.
  top[-2].swap(top[-1]);
  top[-1].mInt = iceop::add(top[-1].mInt, length);
  return length;
}

void Interpreter::jumpOutside() const { QV_THROW(VmInternalError, "jump target inside the code"); }

VmClass* Interpreter::classAtIndex(uint32_t index) const {
  const VmCode& code = *mVM.mCode;
  QV_VM_CHECK(index < static_cast<uint32_t>(code.getClassCount()), "class index inside the class table");
  return code.getClassAt(static_cast<int32_t>(index));
}

void Interpreter::loadIntConst(uint32_t index) {
  const std::vector<int32_t>& pool = mVM.mCode->getIntConsts();
  QV_VM_CHECK(index < pool.size(), "integer constant index inside the pool");
  mStack.push(VmData(pool[index]));
}

void Interpreter::loadFloatConst(uint32_t index) {
  const std::vector<float>& pool = mVM.mCode->getFloatConsts();
  QV_VM_CHECK(index < pool.size(), "float constant index inside the pool");
  mStack.push(VmData(pool[index]));
}

void Interpreter::loadStringConst(uint32_t index) {
  const std::vector<std::string>& pool = mVM.mCode->getStringConsts();
  QV_VM_CHECK(index < pool.size(), "string constant index inside the pool");
  mStack.push(VmData(mVM, pool[index]));
}

void Interpreter::pushClassRef(uint32_t index) {
  const VmClass* cl = classAtIndex(index);
  // A class reference must name a class: the run ends rather than pushing
  // a reference to nothing.
  QV_VM_CHECK(cl != nullptr, "cl");
  if (mVM.mRecord) ErrorLog::printError("    b2cpush %s\n", cl->getName().c_str());
  VmData ref(static_cast<int32_t>(cl->getID()));
  ref.makeClassRef(mVM);
  mStack.push(ref);
}

void Interpreter::compareStrings() {
  QV_VM_CHECK(mStack.holds(2), "TheStack.getStack()->Size() >= 2");
  const VmData temp1 = mStack.pop();
  QV_VM_CHECK(temp1.isa(VMSTRING), "temp1.isa(VMSTRING)");
  const VmData temp2 = mStack.pop();
  QV_VM_CHECK(temp2.isa(VMSTRING), "temp2.isa(VMSTRING)");
  mStack.push(VmData(static_cast<int32_t>(std::strcmp(temp1.c_str(), temp2.c_str()))));
}

void Interpreter::compareHandlers() {
  QV_VM_CHECK(mStack.holds(2), "TheStack.getStack()->Size() >= 2");
  const VmData h1 = mStack.pop();
  QV_VM_CHECK(h1.isa(VMHANDLER), "h1.isa(VMHANDLER)");
  QV_VM_CHECK(h1.findVM() != nullptr, "handler of a live machine");
  const VmData theObj1 = h1[0];
  QV_VM_CHECK(theObj1.isObject(), "theObj1.isObject()");
  const int32_t method1 = static_cast<int32_t>(h1[1]);
  const VmData h2 = mStack.pop();
  QV_VM_CHECK(h2.isa(VMHANDLER), "h2.isa(VMHANDLER)");
  QV_VM_CHECK(h2.findVM() != nullptr, "handler of a live machine");
  const VmData theObj2 = h2[0];
  QV_VM_CHECK(theObj2.isObject(), "theObj2.isObject()");
  const int32_t method2 = static_cast<int32_t>(h2[1]);
  mStack.push(VmData(int32_t{theObj1 == theObj2 && method1 == method2 ? 0 : 1}));
}
