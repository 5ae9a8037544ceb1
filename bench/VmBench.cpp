// Instructions per second of the interpreter on two hand-built programs: a
// tight integer loop on the operand stack, and a loop that calls a small
// method which reads and writes a field of its object.

#include "vm/VmTestCode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace {

using vmtest::Assembler;

constexpr int32_t kLoopCount = 100000;

// Reports the instructions the code executed during the benchmark as a
// rate.
void reportInstructions(benchmark::State& state, const VmCode& code, int64_t before) {
  // The code's total keeps growing, so the count taken before the loop is subtracted. The rate
  // flag then makes the library divide by the measured time.
  const double executed = static_cast<double>(code.getTotalInstructions() - before);
  state.counters["instructions"] = benchmark::Counter(executed, benchmark::Counter::kIsRate);
}

// The program starts with a sum of 0 and a counter from integer constant 0. The two pops remove
// both before the exit, so repeated runs on the same machine do not pile up values.
void BM_IntegerLoop(benchmark::State& state) {
  vmtest::TestProgram program;
  program.code().getIntConsts() = {kLoopCount};
  // [sum, counter]: sum += counter while counter counts down to 0.
  const int32_t entry = program.addCode(Assembler()
                                            .op(OPCODE_LDICONST_0)
                                            .op8(OPCODE_LDIC1, 0)
                                            .sumDown()
                                            .op(OPCODE_POP)
                                            .op(OPCODE_POP)
                                            .op(OPCODE_EXIT));
  VirtualMachine vm;
  // The largest limit keeps the long loop from being stopped for using too many ticks.
  vm.setMaxTicks(std::numeric_limits<int32_t>::max());
  const int64_t before = program.code().getTotalInstructions();
  for (auto _ : state) {
    const int32_t exit = vmtest::runAt(vm, program.code(), entry);
    if (exit != EXIT_NORMAL) state.SkipWithError("the loop did not end normally");
  }
  reportInstructions(state, program.code(), before);
}
BENCHMARK(BM_IntegerLoop);

void BM_CallLoop(benchmark::State& state) {
  vmtest::TestProgram program;
  program.code().getIntConsts() = {kLoopCount};
  const int32_t bump = program.addCode(Assembler().bumpField(0));
  // The object goes into the frame and the counter stays on the stack. Each pass calls method 0
  // and subtracts 1; the test uses up a duplicate, so the counter survives it. A count of 3 gives
  // calls at 3, 2 and 1, then the leftover 0 is popped. The body runs before the test, so even a
  // count of 0 would call once.
  const int32_t drive = program.addCode(Assembler()
                                            .op(OPCODE_SETFRAME)
                                            .op8(OPCODE_LDIC1, 0)
                                            .label("loop")
                                            .op(OPCODE_GETFRAME)
                                            .op16(OPCODE_INVOKE, 0)
                                            .op(OPCODE_LDICONST_1)
                                            .op(OPCODE_ISUB)
                                            .op(OPCODE_DUP)
                                            .jump(OPCODE_IFGT, "loop")
                                            .op(OPCODE_POP)
                                            .op(OPCODE_RETURN));
  // The order of the methods matters: the invoke above names method 0, "bump", and the timed call
  // below names method 1, "drive".
  VmClass& cls = program.addClass("Bench", {{"count", VMINT}}, {{"bump", bump}, {"drive", drive}});
  VirtualMachine vm;
  vm.setMaxTicks(std::numeric_limits<int32_t>::max());
  vm.allocateObject(cls.getID());
  // Allocation leaves the new object on the operand stack. It is taken off once and serves every
  // iteration, so its field carries over from one to the next.
  const VmData object = vm.getStackOps().pop();
  // Read after the allocation, so only instructions from the timed calls are counted.
  const int64_t before = program.code().getTotalInstructions();
  for (auto _ : state) {
    const int32_t exit = vmtest::callMethod(vm, object, 1);
    // This program ends in a return rather than an exit instruction, so its normal ending has a
    // different code from the integer loop's.
    if (exit != EXIT_RANUNTILRETURN) state.SkipWithError("the call did not return to native code");
  }
  reportInstructions(state, program.code(), before);
}
BENCHMARK(BM_CallLoop);

}  // namespace

BENCHMARK_MAIN();
