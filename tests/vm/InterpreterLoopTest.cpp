/*
 * Tests the interpreter's run loop rather than its single operations: the exit state of a run,
 * whether the machine stays running, where the position and the stacks are left, how budgets, tick
 * limits and instruction counts relate, and what goes to the log. The tests run a few instructions
 * and compare the state, and often the stack as text. A run that stopped on its budget goes on
 * with the next call of run on the same machine, so later expectations in a test often build on
 * what earlier ones left behind.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/ErrorLog.h"
#include "vm/InterpreterTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The callback is a plain function with no object to write to, so its texts are collected in a
// global.
std::vector<std::string> gCallbackTexts;

void recordError(const std::string& text) { gCallbackTexts.push_back(text); }

// Installs the recording error callback for one test.
class CallbackScope {
public:
  CallbackScope() {
    gCallbackTexts.clear();
    VirtualMachine::setErrorCallback(&recordError);
  }
  // The callback is shared by all machines, so it must not outlast the test. It is set to null and
  // not to what was installed before, so scopes must not be nested.
  ~CallbackScope() { VirtualMachine::setErrorCallback(nullptr); }
};

}  // namespace

TEST_F(InterpreterTest, IdleMachineRunsNothing) {
  const int32_t offset = program.addCode({OPCODE_LDICONST_1, OPCODE_EXIT});
  vm.setCode(program.get());
  vm.setIP(offset);
  stack().push(VmData(7));
  EXPECT_EQ(EXIT_NOTRUNNING, vm.run());
  EXPECT_EQ(offset, vm.getIP());
  EXPECT_EQ(std::vector<std::string>{"7"}, stackText());
  EXPECT_FALSE(vm.isRunning());
}

TEST_F(InterpreterTest, RunControlOpcodesEndTheRunWithTheirStates) {
  struct Case {
    Opcode opcode;
    int32_t state;
    bool runningAfter;
  } cases[] = {
      {OPCODE_EXIT, EXIT_NORMAL, false},
      {OPCODE_THROW, EXIT_THROW, false},
      {OPCODE_YIELD, EXIT_YIELD, true},
      {OPCODE_BREAKPOINT, EXIT_BREAKPOINT, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.state, run(Assembler().op(OPCODE_NOP).op(c.opcode).op(OPCODE_EXIT))) << int(c.opcode);
    EXPECT_EQ(c.runningAfter, vm.isRunning()) << int(c.opcode);
  }
}

TEST_F(InterpreterTest, YieldResumesAfterItAndBreakpointStaysOnIt) {
  EXPECT_EQ(EXIT_YIELD, run(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_YIELD).op(OPCODE_LDICONST_0).op(OPCODE_EXIT)));
  EXPECT_EQ(EXIT_NORMAL, vm.run());
  EXPECT_EQ((std::vector<std::string>{"1", "0"}), stackText());

  stack().clear();
  const int32_t offset = program.addCode({OPCODE_LDICONST_1, OPCODE_BREAKPOINT, OPCODE_EXIT});
  EXPECT_EQ(EXIT_BREAKPOINT, vmtest::runAt(vm, program.code(), offset));
  EXPECT_EQ(offset + 1, vm.getIP());
  // Running again stops on the same breakpoint and executes nothing. A caller that wants to go on
  // has to move the position or change the byte first.
  EXPECT_EQ(EXIT_BREAKPOINT, vm.run());
  EXPECT_EQ(offset + 1, vm.getIP());
  EXPECT_EQ(std::vector<std::string>{"1"}, stackText());
}

TEST_F(InterpreterTest, RunningOffTheCodeAbortsWithoutClearingTheStacks) {
  // The frame is there only to show that this abort does not empty the call stack. The code has no
  // EXIT, so the run reaches its end.
  vm.getCallStack().push(5, program.get());
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_LDICONST_0)));
  EXPECT_EQ((std::vector<std::string>{"1", "0"}), stackText());
  EXPECT_EQ(1, vm.getCallStack().depth());
  EXPECT_FALSE(vm.isRunning());
}

TEST_F(InterpreterTest, BudgetExpiresAfterExactlyThatManyInstructionsAndResumes) {
  const Assembler code = Assembler().op(OPCODE_LDICONST_1).op(OPCODE_LDICONST_1).op(OPCODE_IADD).op(OPCODE_EXIT);
  EXPECT_EQ(EXIT_COUNTEXPIRED, run(code, 1));
  EXPECT_TRUE(vm.isRunning());
  EXPECT_EQ(1, vm.getLastRunCount());
  EXPECT_EQ(std::vector<std::string>{"1"}, stackText());
  // The budget of 2 covers the second constant and the addition, 1 + 1, which leaves only EXIT for
  // the call after it.
  EXPECT_EQ(EXIT_COUNTEXPIRED, vm.run(2));
  EXPECT_EQ(2, vm.getLastRunCount());
  EXPECT_EQ(std::vector<std::string>{"2"}, stackText());
  // The last budgeted instruction ends the run itself: its state stands.
  EXPECT_EQ(EXIT_NORMAL, vm.run(1));
  EXPECT_EQ(1, vm.getLastRunCount());
  EXPECT_EQ(EXIT_NOTRUNNING, vm.run(1));
}

TEST_F(InterpreterTest, AJumpIntoAGroupOfInstructionsRunsFromWhereItLands) {
  // "bipush 7, iadd" is one step when run from its start; the jump lands on
  // its iadd, which adds the 2 below.
  const Assembler code = Assembler()
                             .op(OPCODE_LDICONST_1)
                             .op8(OPCODE_BIPUSH, 2)
                             .jump(OPCODE_GOTO, "add")
                             .op8(OPCODE_BIPUSH, 7)
                             .label("add")
                             .op(OPCODE_IADD)
                             .op(OPCODE_EXIT);
  EXPECT_EQ(EXIT_NORMAL, run(code));
  EXPECT_EQ(std::vector<std::string>{"3"}, stackText());
  // The constants 1 and 2, the jump, the addition and EXIT are counted; the skipped bipush 7 is
  // not. Had the whole group run, the stack would hold 1 and 9 instead of 3.
  EXPECT_EQ(5, program.code().getTotalInstructions());
}

TEST_F(InterpreterTest, CodeChangedBetweenRunsRunsAsChanged) {
  const int32_t offset = program.addCode({OPCODE_LDICONST_1, OPCODE_BIPUSH, 5, OPCODE_IADD, OPCODE_EXIT});
  EXPECT_EQ(EXIT_NORMAL, vmtest::runAt(vm, program.code(), offset));
  EXPECT_EQ(std::vector<std::string>{"6"}, stackText());
  stack().clear();
  // The same bytes but one, in place: the operation after the constant.
  program.code().getCodeBytes()[static_cast<size_t>(offset) + 3] = OPCODE_ISUB;
  // The changed byte is the fourth, after LDICONST_1, BIPUSH and its operand. 1 - 5 is -4; a 6
  // would mean that the addition of the first run was executed again.
  EXPECT_EQ(EXIT_NORMAL, vmtest::runAt(vm, program.code(), offset));
  EXPECT_EQ(std::vector<std::string>{"-4"}, stackText());
  stack().clear();
  // And no longer a group at all.
  program.code().getCodeBytes()[static_cast<size_t>(offset) + 3] = OPCODE_NOP;
  EXPECT_EQ(EXIT_NORMAL, vmtest::runAt(vm, program.code(), offset));
  EXPECT_EQ((std::vector<std::string>{"1", "5"}), stackText());
}

TEST_F(InterpreterTest, RunWithoutBudgetRecordsNoCount) {
  // This budgeted run leaves a count of 1. The run without a budget must put it back to 0, so that
  // the old number is not taken for its own.
  EXPECT_EQ(EXIT_COUNTEXPIRED, run(Assembler().op(OPCODE_NOP).op(OPCODE_NOP).op(OPCODE_EXIT), 1));
  EXPECT_EQ(EXIT_NORMAL, vm.run());
  EXPECT_EQ(0, vm.getLastRunCount());
}

TEST_F(InterpreterTest, MaxTicksEndsAnEndlessLoop) {
  vm.setMaxTicks(1000);
  EXPECT_EQ(EXIT_MAXTICKS, run(Assembler().label("loop").jump(OPCODE_GOTO, "loop")));
  EXPECT_FALSE(vm.isRunning());
  // The loop is one GOTO onto itself, so ticks and instructions agree. The limit also cleared the
  // running flag, which must be set again before the next run; that run goes on in the loop and
  // adds another 1000 to the code's total.
  EXPECT_EQ(1000, program.code().getTotalInstructions());
  // Each run counts its own ticks.
  vm.setRunning(true);
  EXPECT_EQ(EXIT_MAXTICKS, vm.run());
  EXPECT_EQ(2000, program.code().getTotalInstructions());
}

TEST_F(InterpreterTest, MaxTicksReplacesTheStateOfTheLastInstruction) {
  // EXIT is the second instruction and uses up the limit, whose state then wins over EXIT_NORMAL.
  // A budget works the other way round: there the state of the last instruction stands.
  vm.setMaxTicks(2);
  EXPECT_EQ(EXIT_MAXTICKS, run(Assembler().op(OPCODE_NOP).op(OPCODE_EXIT)));
  // Also when that instruction returns to native code.
  const int32_t body = program.addCode({OPCODE_SETFRAME, OPCODE_RETURN});
  program.addClass("Probe", {}, {{"run", body}});
  const VmData object = newObject(*program.code().getClassAt(program.lastClassNumber()));
  EXPECT_EQ(EXIT_MAXTICKS, vmtest::callMethod(vm, object, 0));
}

TEST_F(InterpreterTest, UndefinedOpcodesAreLoggedAndSkippedOneByte) {
  qvtest::LogCapture log("e");
  // 172 is defined but not executed; its would-be operand bytes run as
  // instructions.
  EXPECT_EQ(EXIT_NORMAL, run(std::vector<uint8_t>{7, OPCODE_LDICONST_1, OPCODE_INVOKESUPER, OPCODE_LDICONST_0,
                                                   OPCODE_LDICONST_M1, 0xFD, OPCODE_EXIT}));
  // If the two bytes after 0xAC were taken as its operand, only the 1 would be on the stack.
  EXPECT_EQ((std::vector<std::string>{"1", "0", "-1"}), stackText());
  EXPECT_EQ((std::vector<std::string>{
                "VirtualMachine::run(): Invalid opcode 07!  Memory problems?  Fix this!",
                "VirtualMachine::run(): Invalid opcode ac!  Memory problems?  Fix this!",
                "VirtualMachine::run(): Invalid opcode fd!  Memory problems?  Fix this!",
            }),
            log.lines());
}

TEST_F(InterpreterTest, MachineExceptionAbortsOnceThroughTheCallback) {
  CallbackScope callback;
  qvtest::LogCapture log("e");
  vm.getCallStack().push(3, program.get());
  // IADD finds the float 1.0 above the integer 1. The float is already off the stack when the
  // exception ends the run, so only the 1 is expected below.
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_LDFCONST_1).op(OPCODE_IADD).op(OPCODE_EXIT)));
  ASSERT_EQ(1u, gCallbackTexts.size());
  EXPECT_NE(std::string::npos, gCallbackTexts[0].find("'Incorrect operand types to IAdd'"));
  EXPECT_TRUE(log.contains("VirtualMachine::run: exception " + gCallbackTexts[0] + " thrown; VM aborted\n"));
  EXPECT_FALSE(log.contains("EXIT_ABORT: Clearing"));
  // The exception path leaves both stacks as they were.
  EXPECT_EQ(std::vector<std::string>{"1"}, stackText());
  EXPECT_EQ(1, vm.getCallStack().depth());
  EXPECT_FALSE(vm.isRunning());
}

TEST_F(InterpreterTest, MachineWithoutCodeRunsNothing) {
  qvtest::AssertRecorder asserts;
  vm.setRunning(true);
  EXPECT_EQ(EXIT_ABORT, vm.run());
  EXPECT_TRUE(asserts.fired("!!vc"));
  EXPECT_FALSE(vm.isRunning());
}

TEST_F(InterpreterTest, InstructionsAreCountedInTheirCode) {
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_NOP).op(OPCODE_NOP).op(OPCODE_EXIT)));
  EXPECT_EQ(3, program.code().getTotalInstructions());
  EXPECT_EQ(3, program.code().getTickInstructions());
}

TEST_F(InterpreterTest, TraceWritesTheStackAndEachInstruction) {
  qvtest::LogCapture log("e");
  vm.setName("Probe");
  vm.setRecord(true);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_BIPUSH, 0x2A).op(OPCODE_EXIT)));
  const std::string pad17 = "bipush           ";  // padded to the longest mnemonic
  // Each instruction gives two lines, first the stack it starts with, then itself. After the
  // address the text fills 30 columns: the mnemonic takes 17 and the operand " 2a" another 3, so
  // 10 spaces follow; exit has no operand and needs 13.
  EXPECT_EQ((std::vector<std::string>{
                "    <Empty>",
                "0000: " + pad17 + " 2a" + std::string(30 - 20, ' ') + "VMF:Probe vm:Probe",
                "    [42]",
                "0002: exit             " + std::string(30 - 17, ' ') + "VMF:Probe vm:Probe",
            }),
            log.lines());
}

TEST_F(InterpreterTest, TracedAndHeapLoggedRunsStopInSlicesWhereQuietRunsStop) {
  // A countdown of numbers, jumps and constants: instructions that run no
  // code. Traced or with the heap logging, each runs on its own; every
  // slice of a budget still ends after as many instructions, with the same
  // stack, and every instruction writes its trace line.
  const std::vector<uint8_t> bytes = Assembler()
                                         .op8(OPCODE_BIPUSH, 5)
                                         .label("loop")
                                         .op(OPCODE_LDICONST_M1)
                                         .op(OPCODE_IADD)
                                         .op(OPCODE_DUP)
                                         .jump(OPCODE_IFGT, "loop")
                                         .op(OPCODE_EXIT)
                                         .bytes();
  // One BIPUSH, five passes of four instructions while the value falls from 5 to 0, and EXIT: 22.
  constexpr int32_t kInstructions = 1 + 5 * 4 + 1;
  const int32_t offset = program.addCode(bytes);
  enum Mode { kQuiet, kTraced, kHeapLogged };
  for (const int32_t budget : {1, 2, 3, 5, 7}) {
    std::vector<std::string> slices[3];
    for (const Mode mode : {kQuiet, kTraced, kHeapLogged}) {
      qvtest::LogCapture log("e");
      vm.setRecord(mode == kTraced);
      vm.getHeap().setLogging(mode == kHeapLogged);
      const int64_t before = program.code().getTotalInstructions();
      int32_t state = vmtest::runAt(vm, program.code(), offset, budget);
      // A budget of 1 needs the most slices, 22. The bound of 23 ends the test even if a run never
      // finishes.
      for (int32_t slice = 0; slice < kInstructions + 1; ++slice) {
        // Notes where a slice stopped: state, count and stack. With a budget of 2 the first slice
        // ends between the constant and its addition, with a count of 2 and with 5 and -1 on the
        // stack.
        std::string place = std::to_string(state) + " after " + std::to_string(vm.getLastRunCount()) + ":";
        for (const std::string& value : stackText()) place += " " + value;
        slices[mode].push_back(place);
        if (state != EXIT_COUNTEXPIRED) break;
        state = vm.run(budget);
      }
      EXPECT_EQ(EXIT_NORMAL, state) << "budget " << budget << " mode " << mode;
      EXPECT_EQ(kInstructions, program.code().getTotalInstructions() - before) << "budget " << budget << " mode " << mode;
      if (mode == kTraced) {
        const std::vector<std::string> lines = log.lines();
        // Only the instruction lines carry "VMF:", so the stack lines between them are left out of
        // the count.
        EXPECT_EQ(kInstructions, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                    return line.find("VMF:") != std::string::npos;
                  })) << "budget " << budget;
      }
      vm.setRecord(false);
      vm.getHeap().setLogging(false);
      stack().clear();
    }
    EXPECT_EQ(slices[kQuiet], slices[kTraced]) << "budget " << budget;
    EXPECT_EQ(slices[kQuiet], slices[kHeapLogged]) << "budget " << budget;
  }
}

TEST_F(InterpreterTest, TraceIsSilentWhileErrorsAreOff) {
  // Trace lines are written under the error setting: with "w" in place of "e", a traced run leaves
  // nothing in the capture.
  qvtest::LogCapture log("w");
  vm.setRecord(true);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_NOP).op(OPCODE_EXIT)));
  EXPECT_EQ("", log.text());
}
