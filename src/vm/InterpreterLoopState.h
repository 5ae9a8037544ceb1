#ifndef QV_VM_INTERPRETERLOOPSTATE_H
#define QV_VM_INTERPRETERLOOPSTATE_H

// The state of one run of the interpreter's loop and the small steps its
// instructions share, compiled into the loop.

#include "vm/CodePlan.h"
#include "vm/ExitState.h"
#include "vm/FloatBits.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterSteps.h"
#include "vm/Opcode.h"
#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"

#include <cstdint>
#include <vector>

#if defined(__GNUC__)
#define QV_VM_STATE_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_STATE_INLINE inline
#endif

// Where the loop is in the code, and its countdown. The budget and the
// tick limit are kept as one countdown: the instructions that can run
// before either could stop the run. Only when it runs out (or an
// instruction ends the run) are the budget and the ticks brought up to
// date and checked, exactly as each instruction would have checked them.
// The instructions run but not yet added to their code's statistics follow
// from the countdown: countBase less the countdown, less one between
// instructions (the countdown goes down as an instruction ends). The
// budget left and those instructions are handed back on every way out of
// the loop, exceptions included.
//
// The instruction pointer and the code are kept here between
// instructions; every instruction still leaves the machine's own pointer
// where it is to go on, and when calls, returns, native functions or
// anything else moved it, the loop follows.
struct Interpreter::LoopState {
  QV_VM_STATE_INLINE LoopState(Interpreter& interpreter, int32_t& budget, bool budgeted,
                               const void* const* handlers)
      : codeSpace(interpreter.mVM.mCodeSpace), codeSize(interpreter.mVM.mCodeSize),
        code(interpreter.mVM.mCode.get()), in(interpreter), vm(interpreter.mVM), stack(interpreter.mStack),
        budgetOut(budget), budgeted(budgeted), budgetLeft(budget), handlers(handlers) {
    restart();
    countBase = static_cast<int64_t>(untilCheck) + 1;
    ip = inside(vm.mIP);
    plan = in.planOf(code, codeSpace, codeSize, handlers);
    ownBytes = in.runsOwnBytes(vm);
    at = plan + ip;
    next = ip;
  }
  LoopState(const LoopState&) = delete;
  LoopState& operator=(const LoopState&) = delete;
  QV_VM_STATE_INLINE ~LoopState() {
    flushCounted(between ? countedBetween() : countedWithin());
    catchUp();
    budgetOut = budgetLeft;
  }

  // The instructions not yet counted to their code, the one that runs
  // included (within) or not (between).
  QV_VM_STATE_INLINE int64_t countedWithin() const { return countBase - untilCheck; }
  QV_VM_STATE_INLINE int64_t countedBetween() const { return countBase - untilCheck - 1; }
  // An offset outside the code runs as its end.
  QV_VM_STATE_INLINE int32_t inside(int32_t offset) const {
    return static_cast<uint32_t>(offset) > static_cast<uint32_t>(codeSize) ? codeSize : offset;
  }
  // The operand bytes of the instruction; of a group's instruction i, the
  // group starting from bytes after the instruction; the opcode of that one.
  QV_VM_STATE_INLINE const uint8_t* operand() const { return codeSpace + ip + 1; }
  template <int32_t at>
  QV_VM_STATE_INLINE const uint8_t* operandAt(int32_t from = 0) const {
    return operand() + from + at;
  }
  template <int32_t at>
  QV_VM_STATE_INLINE uint8_t opcodeAt() const {
    return codeSpace[ip + at];
  }

  // What ran so far, the instruction that runs included, is counted where
  // it ran, before anything that may change the code runs.
  QV_VM_STATE_INLINE void flush() {
    flushCounted(countedWithin());
    countBase = untilCheck;
  }
  // Budget and ticks brought up to date, and a new countdown.
  QV_VM_STATE_INLINE void recount() {
    catchUp();
    const int32_t before = untilCheck;
    restart();
    countBase += untilCheck - before;
  }
  // While tracing or heap logging, instructions run one at a time: the
  // countdown ends after this one, so that the checks and the dispatch
  // after it look at both again (an instruction that runs no code ends
  // without looking).
  QV_VM_STATE_INLINE void countdownOfOne() {
    catchUp();
    const int32_t before = untilCheck;
    untilCheck = 1;
    countStart = untilCheck;
    countBase += untilCheck - before;
  }
  // The checks that are due: the state the run ends in, or EXIT_CONTINUE
  // with a new countdown.
  QV_VM_STATE_INLINE int32_t check(int32_t state) {
    between = true;
    catchUp();
    if (budgeted && budgetLeft == 0 && state == EXIT_CONTINUE) state = EXIT_COUNTEXPIRED;
    if (state == EXIT_ABORT) in.abortCleanup();
    if (ticks >= vm.mMaxTicks) state = EXIT_MAXTICKS;
    recount();
    return state;
  }
  // Between instructions, at the next one: where calls, returns or native
  // code left the machine elsewhere (a method run from within any other
  // instruction, a destroy method, puts it back where it was), what ran is
  // counted to the code it ran in and the loop follows the machine.
  QV_VM_STATE_INLINE void advance() {
    between = true;
    ip = next;
    if (vm.mIP != next || vm.mCodeSpace != codeSpace || vm.mCode.get() != code) {
      flushCounted(countedBetween());
      countBase = static_cast<int64_t>(untilCheck) + 1;
      code = vm.mCode.get();
      // Native code may also have changed the tick limit.
      recount();
      if (vm.mCodeSpace != codeSpace || vm.mCodeSize != codeSize) {
        codeSpace = vm.mCodeSpace;
        codeSize = vm.mCodeSize;
        plan = in.planOf(code, codeSpace, codeSize, handlers);
      }
      ownBytes = in.runsOwnBytes(vm);
      ip = inside(vm.mIP);
    }
  }

  // Whether fused steps may run: while tracing or heap logging every
  // instruction runs on its own, and nothing fused steps do before deciding
  // can switch either.
  QV_VM_STATE_INLINE bool fusable(int32_t count) const { return count <= untilCheck; }
  // A fused step: the instructions it stands for beyond the first are
  // counted, and the run goes on at the offset given.
  QV_VM_STATE_INLINE void fused(int32_t extra, int32_t to) {
    untilCheck -= extra;
    next = to;
    vm.mIP = to;
  }
  // The same where QV_VM_NEXT_QUIET follows at once, which sets the
  // machine's pointer.
  QV_VM_STATE_INLINE void fusedQuiet(int32_t extra, int32_t to) {
    untilCheck -= extra;
    next = to;
  }

  // The result of an integer operation stored in a local at once.
  QV_VM_STATE_INLINE void storeInLocal() {
    if (fusable(codeplan::kAddStore.instructions())) {
      vm.mIP = ip + codeplan::kAddStore.bytes();
      if (in.setFrameField(vm, codeplan::readU16(operandAt<codeplan::kAddStore.at(2)>()))) {
        fused(codeplan::kAddStore.instructions() - 1, ip + codeplan::kAddStore.bytes());
      } else {
        vm.mIP = next;
      }
    }
  }
  // An integer constant pushed (the plan's steps take it at once into the
  // integer operation after it where they can).
  QV_VM_STATE_INLINE void pushIntConstant(int32_t value) {
    if (!stack.isFull()) {
      // The slot above the top is null.
      VmData::writeInteger(*stack.mTop, value);
      ++stack.mTop;
    } else {
      stack.push(VmData(value));
    }
  }
  QV_VM_STATE_INLINE void pushFloatConstant(float value) {
    if (!stack.isFull()) {
      VmData::writeNumber(*stack.mTop, VMFLOAT, bitsFromFloat(value));
      ++stack.mTop;
    } else {
      stack.push(VmData(value));
    }
  }
  // A float of the code's pool pushed; an index outside it is reported as
  // the constant's instruction reports it.
  QV_VM_STATE_INLINE void pushFloatFromPool(uint32_t index) {
    const std::vector<float>& pool = vm.mCode->getFloatConsts();
    if (index < pool.size()) {
      pushFloatConstant(pool[index]);
    } else {
      in.loadFloatConst(index);
    }
  }
  // A float of the code's pool taken at once by the float operation (or
  // FCMP) after it, on the float on top of the stack, whose place the
  // result takes; false, having changed nothing, where the constant must
  // be pushed as its instruction pushes it (an index outside the pool, a
  // full stack, a value below that is no float, a division by zero, which
  // reports).
  QV_VM_STATE_INLINE bool floatConstantOperation(uint32_t index, uint8_t opcode) {
    float constant = 0.0f;
    if (!floatConstantBelowTop(index, constant)) return false;
    VmData& left = stack.mTop[-1];
    const float value = floatFromBits(left.mInt);
    float result = 0.0f;
    if (opcode != OPCODE_FCMP) {
      if (!iceop::floatOperation(opcode, value, constant, result)) return false;
      left.mInt = bitsFromFloat(result);
      return true;
    }
    // The sign of the difference, an integer.
    left.mType = VMINT;
    left.mInt = iceop::floatCompare(value, constant);
    return true;
  }
  // A float local and a float of the pool (first, or after the local) taken
  // at once by the float operation after them: the result pushed as the
  // operation leaves it (the local's value with the result's bits, or the
  // constant's), where the stack has room for the two pushes; false,
  // having changed nothing, where a local that is no float, an index
  // outside the pool or a division by zero leave them to run one by one.
  QV_VM_STATE_INLINE bool floatOfLocalAndConstant(uint32_t fieldID, uint32_t index, uint8_t opcode,
                                                  bool constantFirst) {
    const std::vector<float>& pool = vm.mCode->getFloatConsts();
    if (index >= pool.size() || !stack.hasRoom(2)) return false;
    const VmData* local = in.frameLocal(vm, fieldID);
    if (local == nullptr || local->mType != VMFLOAT) return false;
    const float value = floatFromBits(local->mInt);
    const float constant = pool[index];
    float result = 0.0f;
    if (!iceop::floatOperation(opcode, constantFirst ? constant : value, constantFirst ? value : constant, result)) {
      return false;
    }
    if (constantFirst) {
      VmData::writeNumber(*stack.mTop, VMFLOAT, bitsFromFloat(result));
    } else {
      copyBits(*stack.mTop, *local);
      stack.mTop->mInt = bitsFromFloat(result);
    }
    ++stack.mTop;
    return true;
  }
  // FCMP of the float on top with a float of the pool, for the jump after
  // it: the float taken off and the sign given; false, having changed
  // nothing, as above.
  QV_VM_STATE_INLINE bool compareWithFloatConstant(uint32_t index, int32_t& sign) {
    float constant = 0.0f;
    if (!floatConstantBelowTop(index, constant)) return false;
    sign = iceop::floatCompare(floatFromBits(stack.mTop[-1].mInt), constant);
    (--stack.mTop)->detach();
    return true;
  }
  // The pool's float at index, where the stack has room to push it and a
  // float lies on top (an empty stack's guard slot is none).
  QV_VM_STATE_INLINE bool floatConstantBelowTop(uint32_t index, float& constant) const {
    const std::vector<float>& pool = vm.mCode->getFloatConsts();
    if (index >= pool.size() || stack.isFull() || stack.mTop[-1].mType != VMFLOAT) return false;
    constant = pool[index];
    return true;
  }
  // "getframe, get?field" or "getframe, set?field" as one step, when it
  // can be. A read releases nothing, so runs no code.
  QV_VM_STATE_INLINE bool localGet() {
    if (!fusable(2) || !in.getFrameField(vm, codeplan::readU16(operandAt<codeplan::kLocalGet.at(1)>()))) return false;
    fusedQuiet(1, ip + codeplan::kLocalGet.bytes());
    return true;
  }
  // quiet, where given, as setFrameField sets it.
  QV_VM_STATE_INLINE bool localSet(bool* quiet = nullptr) {
    if (!fusable(2)) return false;
    // Where the field instruction leaves the machine, for what a release
    // it makes may run.
    vm.mIP = ip + codeplan::kFrameStoreBytes;
    if (in.setFrameField(vm, codeplan::readU16(operandAt<codeplan::kFrameStore.at(1)>()), quiet)) {
      fused(1, ip + codeplan::kFrameStoreBytes);
      return true;
    }
    vm.mIP = next;
    return false;
  }
  // "getframe, getofield local, get?field or set?field" as one step, when
  // it can be, the machine left where the field instruction leaves it (for
  // an error it raises, or what the release of a field's old value runs).
  QV_VM_STATE_INLINE bool member(bool get) {
    if (!fusable(codeplan::kMember.instructions())) return false;
    vm.mIP = ip + codeplan::kMember.bytes();
    const uint32_t localID = codeplan::readU16(operandAt<codeplan::kMember.at(1)>());
    const uint32_t fieldID = codeplan::readU16(operandAt<codeplan::kMember.at(2)>());
    if (get ? in.getMemberField(vm, localID, fieldID) : in.setMemberField(vm, localID, fieldID)) return true;
    vm.mIP = next;
    return false;
  }
  // "getframe, get?field, constant, icmp, if??" of an integer local as one
  // step, by the constant's instruction (kLocalCompare).
  template <int32_t constant>
  QV_VM_STATE_INLINE bool localCompare() {
    static constexpr codeplan::Form<5> group = codeplan::kLocalCompare[constant];
    int32_t difference = 0;
    if (!in.localDifference(vm, codeplan::readU16(operandAt<group.at(1)>()), at->jump, difference)) return false;
    constexpr int32_t jumpAt = group.at(4);
    const CodeStep& test = plan[ip + jumpAt];
    const int32_t after = ip + group.bytes();
    fusedQuiet(group.instructions() - 1, codeplan::jumpTaken(test.opcode, difference) ? after + test.jump : after);
    return true;
  }
  // "getframe, get?field, getframe, get?field", a constant and the integer
  // operation it is taken into, as one step, by the constant's instruction
  // (kLocalsConstant); then with the sum stored in a local ("iadd or isub,
  // getframe, set?field").
  template <int32_t constant>
  QV_VM_STATE_INLINE bool localsWithConstant() {
    static constexpr codeplan::Form<6> group = codeplan::kLocalsConstant[constant];
    if (!fusable(group.instructions()) ||
        !in.localsConstant(vm, codeplan::readU16(operandAt<group.at(1)>()), codeplan::readU16(operandAt<group.at(3)>()),
                           opcodeAt<group.at(5)>(), at->jump)) {
      return false;
    }
    fusedQuiet(group.instructions() - 1, ip + group.bytes());
    return true;
  }
  template <int32_t constant>
  QV_VM_STATE_INLINE bool localUpdate() {
    static constexpr codeplan::Form<9> group = codeplan::kLocalsConstantSum[constant];
    if (!fusable(group.instructions()) ||
        !in.updateLocal(vm, codeplan::readU16(operandAt<group.at(1)>()), codeplan::readU16(operandAt<group.at(3)>()),
                        opcodeAt<group.at(5)>(), at->jump, opcodeAt<group.at(6)>() == OPCODE_IADD ? 1 : -1,
                        codeplan::readU16(operandAt<group.at(8)>()))) {
      return false;
    }
    fusedQuiet(group.instructions() - 1, ip + group.bytes());
    return true;
  }
  // The same with a byte constant the plan proved a safe divisor, the
  // operation irem and the sum iadd.
  QV_VM_STATE_INLINE bool localRemainderUpdate() {
    static constexpr codeplan::Form<9> group = codeplan::kLocalsConstantSum[1];
    if (!fusable(group.instructions()) ||
        !in.addRemainderToLocal(vm, codeplan::readU16(operandAt<group.at(1)>()), codeplan::readU16(operandAt<group.at(3)>()),
                                at->jump, codeplan::readU16(operandAt<group.at(8)>()))) {
      return false;
    }
    fusedQuiet(group.instructions() - 1, ip + group.bytes());
    return true;
  }
  // "getframe, get?field, constant, operation" (kLocalConstant, by the
  // constant's instruction) pushed as an argument, then the
  // object read from its local: kCall, all counted but the INVOKE, which
  // is to run from its own offset; kArgument where only the argument could
  // be pushed (the group counted, the machine after it); kNone, having
  // changed nothing, where they must run one by one.
  // kCalled where the call was made as well, straight from the object's
  // local (callFromLocal).
  enum CallGroup { kNone, kArgument, kCall, kCalled };
  template <int32_t constant>
  QV_VM_STATE_INLINE CallGroup localArgumentForCall() {
    static constexpr codeplan::Form<4> group = codeplan::kLocalConstant[constant];
    constexpr int32_t bytes = group.bytes();
    constexpr int32_t kArgumentInstructions = codeplan::kLocalConstant[0].instructions();
    // The argument is made in the slot above the top, which is null, and
    // is left there for the frame to take or for the push. The room is
    // the instructions' own: the local's push and the constant's.
    if (!fusable(kArgumentInstructions + codeplan::kLocalInvokeInstructions) || !stack.hasRoom(2)) {
      return kNone;
    }
    VmData& argument = *stack.mTop;
    if (!in.localWithConstant(vm, codeplan::readU16(operandAt<group.at(1)>()), opcodeAt<group.at(3)>(), at->jump, argument)) {
      argument.detach();
      return kNone;
    }
    const uint32_t objectID = codeplan::readU16(operandAt<codeplan::kLocalInvoke.at(1)>(bytes));
    switch (callFromLocal<true>(objectID, bytes, kArgumentInstructions, &argument)) {
      case kFrameMade:
        // The frame has its bits; the slot is null again.
        argument.detach();
        return kCalled;
      case kReturned:
        // The argument was the method's result, and is pushed.
        return kCalled;
      case kNotCalled: break;
    }
    // The argument pushed, as its instructions push it (they had room).
    ++stack.mTop;
    if (!in.getFrameField(vm, objectID)) {
      fusedQuiet(kArgumentInstructions - 1, ip + bytes);
      return kArgument;
    }
    fused(kArgumentInstructions + codeplan::kLocalInvokeInstructions - 1, ip + bytes + codeplan::kLocalInvokeBytes);
    ip += bytes + codeplan::kLocalInvoke.at(2);
    return kCall;
  }
  // A constant of that many bytes pushed as the argument, then the call
  // made straight from the object's local (callFromLocal); false, having
  // changed nothing, where the constant must run as its own instruction.
  QV_VM_STATE_INLINE bool constantArgumentCall(int32_t value, int32_t bytes) {
    if (!fusable(1 + codeplan::kLocalInvokeInstructions) || !stack.hasRoom(2)) return false;
    // Made in the null slot above the top, as the push makes it.
    VmData& argument = *stack.mTop;
    argument.mType = VMINT;
    argument.mInt = value;
    const bool called =
        callFromLocal<false>(codeplan::readU16(operandAt<codeplan::kLocalInvoke.at(1)>(bytes)), bytes, 1, &argument) !=
        kNotCalled;
    argument.detach();
    return called;
  }
  // "getframe, getofield local, invoke" after a group of that many bytes
  // and instructions at the step's start (which made the argument given,
  // if any, without pushing it), where the INVOKE's call site can make its
  // frame again at once (Interpreter::callQuickly): the object is read
  // from its local and stored in the new frame without passing through
  // the stack, the call and the instructions before it counted
  // (kFrameMade); or, where the call takes the site's base case, the
  // argument pushed as the result and the method's instructions to its
  // return counted as well (kReturned). kNotCalled, having changed
  // nothing, anywhere else.
  enum QuickCall { kNotCalled, kFrameMade, kReturned };
  template <bool withBaseCase>
  QV_VM_STATE_INLINE QuickCall callFromLocal(uint32_t localID, int32_t groupBytes, int32_t groupInstructions,
                                             const VmData* argument) {
    const int32_t invoke = ip + groupBytes + codeplan::kLocalInvoke.at(2);
    const int32_t site = plan[invoke].jump;
    if (site < 0) return kNotCalled;
    const VmData* receiver = in.frameLocal(vm, localID);
    if (receiver == nullptr) return kNotCalled;
    // The frame returns to the instruction after the INVOKE.
    const int32_t before = groupInstructions + codeplan::kLocalInvokeInstructions - 1;
    vm.mIP = ip + groupBytes + codeplan::kLocalInvokeBytes;
    const int32_t entered = in.callQuickly<withBaseCase>(vm, *code, site, untilCheck - before, receiver, argument);
    if (entered == 0) {
      vm.mIP = next;
      return kNotCalled;
    }
    if (withBaseCase && entered < 0) {
      fusedQuiet(before - entered, vm.mIP);
      return kReturned;
    }
    fusedQuiet(before + entered, vm.mIP);
    return kFrameMade;
  }
  // A conditional jump on the integer taken off the stack: true where it
  // was one, false where the value taken was another (whose release may
  // have run code).
  template <class Test>
  QV_VM_STATE_INLINE bool jumpIf(Test test) {
    int32_t value = 0;
    if (stack.popInt(value)) {
      if (test(value)) jumpBy(codeplan::readS16(operand()));
      return true;
    }
    value = static_cast<int32_t>(stack.pop());
    if (test(value)) next = in.jump(codeplan::readS16(operand()));
    return false;
  }
  // The jump of an instruction that ran no code, the machine still at the
  // next instruction: its target is the next one (Interpreter::jump).
  QV_VM_STATE_INLINE void jumpBy(int32_t displacement) {
    const int64_t target = static_cast<int64_t>(next) + displacement;
    if (target < 0 || target > codeSize) in.jumpOutside();
    next = static_cast<int32_t>(target);
    vm.mIP = next;
  }

  // The next instruction and the code that runs.
  int32_t ip = 0;
  int32_t next = 0;
  const CodeStep* at = nullptr;
  const CodeStep* plan = nullptr;
  const uint8_t* codeSpace;
  int32_t codeSize;
  VmCode* code;

  Interpreter& in;
  VirtualMachine& vm;
  OperandStack& stack;

  // The countdown, and whether the loop is between instructions (for an
  // exception there).
  int32_t untilCheck = 0;
  int64_t countBase = 0;
  bool between = true;
  // Whether the code's bytes are the machine's code object's own (its
  // plan and call sites are the object's).
  bool ownBytes = false;


private:
  // Brings budget and ticks up to date with the countdown.
  QV_VM_STATE_INLINE void catchUp() {
    const int32_t ran = countStart - untilCheck;
    ticks += ran;
    if (budgeted) budgetLeft -= ran;
    countStart = untilCheck;
  }
  // A new countdown from the current budget, ticks and tick limit.
  QV_VM_STATE_INLINE void restart() {
    int64_t left = static_cast<int64_t>(vm.getMaxTicks()) - ticks;
    if (left < 1) left = 1;
    if (budgeted && budgetLeft < left) left = budgetLeft < 1 ? 1 : budgetLeft;
    untilCheck = static_cast<int32_t>(left);
    countStart = untilCheck;
  }
  // The count goes to the code the instructions ran in.
  QV_VM_STATE_INLINE void flushCounted(int64_t counted) {
    if (code != nullptr && counted > 0) code->countInstructions(counted);
  }

  int32_t& budgetOut;
  const bool budgeted;
  int32_t budgetLeft;
  int32_t ticks = 0;
  // The countdown when budget and ticks were last brought up to date.
  int32_t countStart = 0;
  const void* const* const handlers;

};

#undef QV_VM_STATE_INLINE

#endif
