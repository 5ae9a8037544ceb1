// The loop runs groups of instructions the compiler emits together as one
// step, but a budget still stops it after exactly as many instructions as
// it names: compiled code run in slices of every small budget stands, after
// each slice, where the same code run one instruction at a time stands after
// as many. And a group whose jump is changed between runs to leave the code
// runs one by one, reporting the jump.

#include "CompiledVehicle.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/CodePlan.h"
#include "vm/ExitState.h"
#include "vm/Opcode.h"
#include "vm/PoolManager.h"
#include "vm/PoolReference.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmHeap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace budgetslice {

// The benchmark's jobs: recursion, a FOR loop over locals, calls of a sub
// on the object itself, string building; and calls with each kind of
// argument pushed just before the call (some run as one step with it).
const char* const kSource = "bench/ice/Bench.ice";
const char* const kCallsSource = "tests/vm/ice/Calls.ice";
// The string built-ins, arrays of each kind read and written by index,
// float arithmetic and integer division.
const char* const kPathsSource = "tests/vm/ice/Paths.ice";

struct Job {
  const char* method;
  int32_t argument;
};
const Job kJobs[] = {{"fib", 6}, {"count", 12}, {"calls", 6}, {"build", 5}};
const Job kCallsJobs[] = {{"check", 23}, {"down", 25}, {"rise", 9}, {"ways", 9}, {"steps", 8}};
const Job kPathsJobs[] = {{"text", 4},      {"sieve", 30},   {"tally", 45},     {"tokens", 9}, {"floats", 5},
                          {"divisions", 5}, {"strides", 9}, {"quotients", 5}, {"ratios", 5}, {"limits", 3}, {"scales", 2},
                          {"mixes", 7},     {"parts", 18}};

RCPtr<VmCode> compileClass(const char* className, const char* source) {
  const std::string folder = qvtest::makeTempDir("qvslices");
  if (::mkdir((folder + "/Vehicles").c_str(), 0700) != 0) return RCPtr<VmCode>();
  std::string error;
  RCPtr<VmCode> code = qvtest::compileVehicleClass(folder, className, source, error);
  if (code.get() == nullptr) std::fprintf(stderr, "%s: %s\n", source, error.c_str());
  return code;
}

RCPtr<VmCode> compileBench() { return compileClass("Bench", kSource); }

// A machine that has entered the job's method on a new Bench object, as
// native code calls it.
class Runner {
public:
  Runner(VmCode& code, const Job& job, const char* className = "Bench") {
    VmClass* cls = code.getClass(className, false);
    mReady = cls != nullptr && enter(code, *cls, job);
  }

  bool ready() const { return mReady; }
  int32_t run(int32_t budget) { return mVM.run(budget); }
  int32_t ip() const { return mVM.getIP(); }
  // The integer the job returned.
  int32_t result() { return mVM.getStackOps().popInt(); }
  // Where the machine stands: its instruction pointer, its stacks' depths,
  // the heap's items in use, the count of the object the job runs on, and
  // the operand stack's values (type and payload: the two machines' IDs
  // differ).
  std::string place() {
    std::ostringstream text;
    const PoolManager& pool = mVM.getHeap().getPool();
    text << "ip " << mVM.getIP() << " frames " << mVM.getCallStack().depth() << " heap " << pool.getUsed()
         << " object count " << pool.countOf(mObject) << " stack";
    const OperandStack& stack = mVM.getStackOps().getOperandStack();
    for (const VmData* it = stack.begin(); it != stack.end(); ++it) {
      text << " " << it->getType().getTypeID() << ":" << it->getPayload();
    }
    return text.str();
  }
  // The heap's items as reads see them (a free item that held a string's
  // bytes reads as null), and its references.
  std::string items() {
    VmHeap& heap = mVM.getHeap();
    std::string image = "refs " + std::to_string(heap.getPool().getRefTableSize()) + ":";
    for (int32_t i = 0; i < heap.getItemCount(); ++i) {
      image.append(reinterpret_cast<const char*>(&heap.getItem(i)), sizeof(VmData));
    }
    return image;
  }

private:
  bool enter(VmCode& code, const VmClass& cls, const Job& job) {
    mVM.setCode(&code);
    if (!mVM.allocateObject(cls.getID())) return false;
    const VmData object = mVM.getStackOps().pop();
    mObject = object.getReference();
    if (!mVM.getCallStack().push(0, &code) || !mVM.getCallStack().push(CallFrame::kNativeReturn, &code)) return false;
    if (!mVM.enterMethod(cls, cls.findMethod(job.method))) return false;
    mVM.getStackOps().pushInt(job.argument);
    mVM.getStackOps().push(object);
    mVM.setRunning(true);
    return true;
  }

  VirtualMachine mVM;
  bool mReady = false;
  PoolReference mObject = kNoPoolReference;
};

// Runs every job in slices of each small budget against the same job run
// one instruction at a time: the budgets up to 13 end inside every group,
// those from 24 on also around a call that returns its base case at once
// (27 instructions from the argument to the return).
void expectSlicesEndAsSingleInstructions(VmCode& code, const char* className, const Job* jobs, size_t count) {
  std::vector<int32_t> budgets;
  for (int32_t budget = 2; budget <= 13; ++budget) budgets.push_back(budget);
  for (int32_t budget = 24; budget <= 32; ++budget) budgets.push_back(budget);
  for (const Job& job : std::vector<Job>(jobs, jobs + count)) {
    for (const int32_t budget : budgets) {
      Runner sliced(code, job, className);
      Runner single(code, job, className);
      ASSERT_TRUE(sliced.ready() && single.ready()) << job.method;
      int32_t state = EXIT_COUNTEXPIRED;
      int32_t slices = 0;
      while (state == EXIT_COUNTEXPIRED && slices < 2000) {
        state = sliced.run(budget);
        int32_t reference = EXIT_COUNTEXPIRED;
        for (int32_t step = 0; step < budget && reference == EXIT_COUNTEXPIRED; ++step) reference = single.run(1);
        ASSERT_EQ(reference, state) << job.method << " budget " << budget << " slice " << slices;
        ASSERT_EQ(single.place(), sliced.place()) << job.method << " budget " << budget << " slice " << slices;
        ++slices;
      }
      EXPECT_EQ(EXIT_RANUNTILRETURN, state) << job.method << " budget " << budget;
      // And run without a budget, every group at once.
      Runner whole(code, job, className);
      ASSERT_TRUE(whole.ready()) << job.method;
      EXPECT_EQ(EXIT_RANUNTILRETURN, whole.run(0)) << job.method;
      EXPECT_EQ(single.place(), whole.place()) << job.method;
      EXPECT_TRUE(single.items() == whole.items()) << job.method << " budget " << budget;
    }
  }
}

TEST(BudgetSlice, EverySliceEndsWhereAsManySingleInstructionsEnd) {
  RCPtr<VmCode> code = compileBench();
  ASSERT_TRUE(code.get() != nullptr);
  expectSlicesEndAsSingleInstructions(*code, "Bench", kJobs, std::size(kJobs));
}

TEST(BudgetSlice, CallsWithTheirArgumentsPushedAtOnceStopWhereSingleInstructionsStop) {
  RCPtr<VmCode> code = compileClass("Calls", kCallsSource);
  ASSERT_TRUE(code.get() != nullptr);
  expectSlicesEndAsSingleInstructions(*code, "Calls", kCallsJobs, std::size(kCallsJobs));
}

// The sliced classes hold every step of the plan (all but the one of
// truncated code), so that the slices above cross each of them.
TEST(BudgetSlice, TheSlicedClassesHoldEveryStepOfThePlan) {
  std::vector<bool> held(codeplan::kPlanSteps, false);
  const void* const anyCode = &held;
  const std::vector<const void*> handlers(codeplan::kPlanSteps, anyCode);
  for (const auto& [className, source] : {std::pair{"Bench", kSource}, std::pair{"Calls", kCallsSource},
                                          std::pair{"Paths", kPathsSource}}) {
    RCPtr<VmCode> code = compileClass(className, source);
    ASSERT_TRUE(code.get() != nullptr) << source;
    std::vector<CodeStep> plan;
    codeplan::makePlan(code->getCodeBytes().data(), code->getCodeSize(), handlers.data(), plan, true);
    for (const CodeStep& step : plan) held[step.step] = true;
  }
#define QV_TEST_STEP_NAME(name) #name,
  const char* const names[] = {QV_VM_PLAN_STEPS(QV_TEST_STEP_NAME)};
#undef QV_TEST_STEP_NAME
  for (int32_t step = codeplan::kStepTruncated + 1; step < codeplan::kPlanSteps; ++step) {
    EXPECT_TRUE(held[static_cast<size_t>(step)]) << "no sliced code holds the step " << names[step - codeplan::kStepTruncated];
  }
}

// A call site that returns its method's base case at once keeps what it
// found of that method (the test, the constant, the answer): a method table
// changed between calls sends the next call to the method it now names,
// with that method's own base case.
TEST(BudgetSlice, ACallSitesBaseCaseFollowsTheMethodItCalls) {
  RCPtr<VmCode> code = compileClass("Calls", kCallsSource);
  ASSERT_TRUE(code.get() != nullptr);
  VmClass* cls = code->getClass("Calls", false);
  ASSERT_TRUE(cls != nullptr);
  // first(n) adds ways(n - 1) three times, from one site: the first call
  // fills the site and leaves its frame's block parked, the others take
  // the base case. ways(1) is 1 ("n < 2"), steps(1) is 5 ("n > 1" not
  // met) and steps(3) is 17.
  const auto expectFirst = [&](int32_t argument, int32_t result) {
    for (int32_t round = 0; round < 2; ++round) {
      Runner runner(*code, {"first", argument}, "Calls");
      ASSERT_TRUE(runner.ready());
      EXPECT_EQ(EXIT_RANUNTILRETURN, runner.run(0));
      EXPECT_EQ(result, runner.result()) << "first(" << argument << ") round " << round;
    }
  };
  expectFirst(2, 3);
  const int32_t ways = cls->findMethod("ways");
  const int32_t steps = cls->findMethod("steps");
  ASSERT_TRUE(ways >= 0 && steps >= 0);
  const VmCodeAddress stepsAddress = cls->getMethods().at(steps).getCodeAddress();
  cls->getMethods().at(ways).setCodeAddress(stepsAddress);
  expectFirst(2, 15);
  expectFirst(4, 51);
}

// The offset of the first place the bytes occur at in the code; -1 when
// they do not.
int32_t offsetOf(const std::vector<uint8_t>& code, const std::vector<uint8_t>& bytes) {
  const auto found = std::search(code.begin(), code.end(), bytes.begin(), bytes.end());
  return found == code.end() ? -1 : static_cast<int32_t>(found - code.begin());
}

TEST(BudgetSlice, ElementsFloatsAndStringBuiltInsStopWhereSingleInstructionsStop) {
  RCPtr<VmCode> code = compileClass("Paths", kPathsSource);
  ASSERT_TRUE(code.get() != nullptr);
  // The FOR loops by a computed step test it by its sign, where the step
  // above zero jumps over the swap.
  EXPECT_GE(offsetOf(code->getCodeBytes(), {OPCODE_RDUP, 1, OPCODE_RDUP, 3, OPCODE_GETIREF, OPCODE_RDUP, 2,
                                            OPCODE_IFGT, 1, 0, OPCODE_SWAP, OPCODE_ICMP, OPCODE_IFLT}),
            0);
  expectSlicesEndAsSingleInstructions(*code, "Paths", kPathsJobs, std::size(kPathsJobs));
}

TEST(BudgetSlice, AFloatDivisionByZeroTakenAtOnceReportsAsItsInstructionsDo) {
  RCPtr<VmCode> code = compileClass("Paths", kPathsSource);
  ASSERT_TRUE(code.get() != nullptr);
  // The quotient stored at once, the quotient of two locals, a quotient
  // pushed, a constant divided by a local.
  for (const Job& job : {Job{"quotients", 10}, Job{"ratios", 6}, Job{"limits", 4}, Job{"scales", 3}}) {
    Runner whole(*code, job, "Paths");
    ASSERT_TRUE(whole.ready()) << job.method;
    const int64_t before = code->getTotalInstructions();
    EXPECT_EQ(EXIT_ABORT, whole.run(0)) << job.method;
    const int64_t charged = code->getTotalInstructions() - before;
    Runner single(*code, job, "Paths");
    ASSERT_TRUE(single.ready()) << job.method;
    const int64_t beforeSingle = code->getTotalInstructions();
    int32_t state = EXIT_COUNTEXPIRED;
    while (state == EXIT_COUNTEXPIRED) state = single.run(1);
    EXPECT_EQ(EXIT_ABORT, state) << job.method;
    EXPECT_EQ(charged, code->getTotalInstructions() - beforeSingle) << job.method;
    EXPECT_EQ(single.place(), whole.place()) << job.method;
  }
}

TEST(BudgetSlice, AGroupWhoseJumpIsChangedToLeaveTheCodeAbortsAsItsJumpDoes) {
  struct Case {
    Job job;
    std::vector<uint8_t> bytes;  // the group, up to its jump's opcode
  } cases[] = {
      // The FOR loop's step: "rdup 2, getiref, rdup 1, iadd, rdup 3, setiref, goto".
      {{"count", 4},
       {OPCODE_RDUP, 2, OPCODE_GETIREF, OPCODE_RDUP, 1, OPCODE_IADD, OPCODE_RDUP, 3, OPCODE_SETIREF, OPCODE_GOTO}},
      // "if n < 2": the constant, the comparison and its jump after a local.
      {{"fib", 3}, {OPCODE_BIPUSH, 2, OPCODE_ICMP, OPCODE_IFGE}},
      // "fib = n" at the end of the branch: a local assigned to another, then the jump.
      {{"fib", 1}, {OPCODE_GETFRAME, OPCODE_GETIFIELD, 1, 0, OPCODE_GETFRAME, OPCODE_SETIFIELD, 2, 0, OPCODE_GOTO}},
  };
  for (const Case& c : cases) {
    RCPtr<VmCode> code = compileBench();
    ASSERT_TRUE(code.get() != nullptr);
    {
      Runner whole(*code, c.job);
      ASSERT_TRUE(whole.ready());
      EXPECT_EQ(EXIT_RANUNTILRETURN, whole.run(0)) << c.job.method;
    }
    // The jump now lands past the end of the code: the plan made for the
    // first run must not run it as part of a group any more.
    const int32_t at = offsetOf(code->getCodeBytes(), c.bytes);
    ASSERT_GE(at, 0) << c.job.method;
    const size_t displacement = static_cast<size_t>(at) + c.bytes.size();
    std::vector<uint8_t>& bytes = code->getCodeBytes();
    bytes[displacement] = 0xFF;
    bytes[displacement + 1] = 0x7F;
    Runner changed(*code, c.job);
    ASSERT_TRUE(changed.ready());
    const int64_t before = code->getTotalInstructions();
    EXPECT_EQ(EXIT_ABORT, changed.run(0)) << c.job.method;
    // The jump fails the first time it is taken, the machine after it.
    EXPECT_EQ(static_cast<int32_t>(displacement) + 2, changed.ip()) << c.job.method;
    const int64_t charged = code->getTotalInstructions() - before;
    Runner single(*code, c.job);
    ASSERT_TRUE(single.ready());
    const int64_t beforeSingle = code->getTotalInstructions();
    int32_t state = EXIT_COUNTEXPIRED;
    while (state == EXIT_COUNTEXPIRED) state = single.run(1);
    EXPECT_EQ(EXIT_ABORT, state) << c.job.method;
    EXPECT_EQ(charged, code->getTotalInstructions() - beforeSingle) << c.job.method;
    EXPECT_EQ(changed.place(), single.place()) << c.job.method;
  }
}

}  // namespace budgetslice
