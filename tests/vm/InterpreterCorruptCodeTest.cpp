/*
 * Feeds damaged bytecode to the interpreter and checks that it stops in a defined way: operands
 * cut short, jumps and indexes out of range, missing stack entries, a class entry without a class,
 * and random mutations of a working program. Most cases go through one helper that turns a run
 * into the text of the check that aborted it, so rewording such a check in the machine breaks the
 * expectations here. The mutation test compares no exception texts; it bounds the exit state and
 * filters the recorded assertions.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterTestFixture.h"
#include "vm/OpcodeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class CorruptCodeTest : public InterpreterTest {
protected:
  // Runs the bytes and answers the condition the run was aborted with, or
  // a note of what else happened.
  std::string abortReason(const std::vector<uint8_t>& bytes) {
    log.clear();
    const int32_t state = run(bytes);
    // An aborted run leaves its values and frames in place. Both stacks are emptied here, or the
    // next case would find operands or a frame where it expects none.
    stack().clear();
    vm.getCallStack().clear();
    if (state != EXIT_ABORT) return "state " + std::to_string(state);
    const std::string text = log.text();
    // The message quotes the condition as " 'cl' thrown". With that text alone, open is 0 and
    // close is 4, so the cut starts at 2, past the blank and the quote, and takes 4 - 0 - 2 = 2
    // characters: "cl".
    const size_t open = text.find(" '");
    const size_t close = text.find("' thrown");
    if (open == std::string::npos || close == std::string::npos) return "aborted without exception";
    return text.substr(open + 2, close - open - 2);
  }

  qvtest::LogCapture log{"e"};
};

}  // namespace

TEST_F(CorruptCodeTest, EveryOpcodeWithATruncatedOperandAborts) {
  int32_t checked = 0;
  for (int32_t opcode = 0; opcode < 256; ++opcode) {
    const int32_t width = Interpreter::executedOperandBytes(static_cast<uint8_t>(opcode));
    if (width == 0) continue;
    // A two-byte operand is tried with no byte and with one byte present. The stack is empty in
    // these runs, so the expected text also shows that the operand is checked before the stack: a
    // complete IFEQ on an empty stack reports "Stack underflow" instead.
    for (int32_t present = 0; present < width; ++present) {
      std::vector<uint8_t> bytes(1 + static_cast<size_t>(present), 0);
      bytes[0] = static_cast<uint8_t>(opcode);
      EXPECT_EQ("operand inside the code", abortReason(bytes)) << OpcodeInfo::lookup(opcode).getMnemonic();
    }
    ++checked;
  }
  // Pins how many opcodes take operand bytes, so that a width wrongly answered as 0 cannot drop an
  // opcode from the loop unnoticed. A new opcode with an operand changes the number.
  EXPECT_EQ(36, checked);
  // The machine stays on the instruction it could not read.
  const int32_t offset = program.addCode({OPCODE_NOP, OPCODE_B2IPUSH, 1});
  // B2IPUSH has only one of its operand bytes. The NOP before it takes one byte, so the
  // instruction itself is at offset + 1.
  EXPECT_EQ(EXIT_ABORT, vmtest::runAt(vm, program.code(), offset));
  EXPECT_EQ(offset + 1, vm.getIP());
}

TEST_F(CorruptCodeTest, JumpsOutsideTheCodeAbort) {
  // The operand is a signed 16-bit distance, low byte first, counted from the byte after it: 0xF0,
  // 0xFF is -16 and 0x00, 0x80 is -32768. In the third case the constant 0 makes IFEQ take its
  // jump. In the last case 3 + 1 is 4, just past EXIT, which the jump check still lets pass.
  EXPECT_EQ("jump target inside the code", abortReason({OPCODE_GOTO, 0xF0, 0xFF, OPCODE_EXIT}));
  EXPECT_EQ("jump target inside the code", abortReason({OPCODE_GOTO, 0x10, 0x00, OPCODE_EXIT}));
  EXPECT_EQ("jump target inside the code", abortReason({OPCODE_LDICONST_0, OPCODE_IFEQ, 0x00, 0x80}));
  // A jump onto the end of the code runs off it.
  EXPECT_EQ("aborted without exception", abortReason({OPCODE_GOTO, 0x01, 0x00, OPCODE_EXIT}));
}

TEST_F(CorruptCodeTest, BadIndexesAbort) {
  program.code().getIntConsts() = {1};
  program.code().getFloatConsts() = {1.0f};
  program.code().getStringConsts() = {"s"};
  const int32_t number = addProbeClass({{"x", VMINT}}, {{"m", 0}});
  const VmData object = newObject(*program.code().getClassAt(number));
  // The values are pushed in order, so the last one is on top: SETIFIELD finds the object above
  // the 1. Two-byte indexes have their low byte first; 0, 1 is 256, and its low byte alone would
  // be the valid index 0, so these cases abort only if both bytes are read.
  struct Case {
    std::vector<VmData> stack;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {{}, {OPCODE_LDIC1, 1, OPCODE_EXIT}, "integer constant index inside the pool"},
      {{}, {OPCODE_LDIC2, 0xFF, 0xFF, OPCODE_EXIT}, "integer constant index inside the pool"},
      {{}, {OPCODE_LDFC1, 1, OPCODE_EXIT}, "float constant index inside the pool"},
      {{}, {OPCODE_LDFC2, 0, 1, OPCODE_EXIT}, "float constant index inside the pool"},
      {{}, {OPCODE_LDSC1, 9, OPCODE_EXIT}, "string constant index inside the pool"},
      {{}, {OPCODE_LDSC2, 0, 0x80, OPCODE_EXIT}, "string constant index inside the pool"},
      // Class index 0x8000 is read unsigned.
      {{}, {OPCODE_B2CPUSH, 0x00, 0x80, OPCODE_EXIT}, "class index inside the class table"},
      {{object}, {OPCODE_DOWNCAST, 0x05, 0x00, OPCODE_EXIT}, "class index inside the class table"},
      {{object}, {OPCODE_INVOKE, 0x01, 0x00, OPCODE_EXIT}, "method number of a method with code"},
      {{object}, {OPCODE_GETIFIELD, 0x01, 0x00, OPCODE_EXIT}, "index < getItemCount()"},
      {{VmData(1), object}, {OPCODE_SETIFIELD, 0x00, 0x01, OPCODE_EXIT}, "index < getItemCount()"},
      {{object}, {OPCODE_LDRFIELD, 0x01, 0x00, OPCODE_EXIT}, "field number inside the object"},
      {{}, {OPCODE_POP, OPCODE_EXIT}, "Stack underflow"},
      // An operand missing below the bottom, for the operations done in
      // place as well.
      {{VmData(1)}, {OPCODE_IADD, OPCODE_EXIT}, "Stack underflow"},
      {{}, {OPCODE_FADD, OPCODE_EXIT}, "Stack underflow"},
      {{VmData(0.5f)}, {OPCODE_FCMP, OPCODE_EXIT}, "Stack underflow"},
      {{}, {OPCODE_INEG, OPCODE_EXIT}, "Stack underflow"},
      {{}, {OPCODE_I2F, OPCODE_EXIT}, "Stack underflow"},
      {{}, {OPCODE_IFEQ, 0x00, 0x00, OPCODE_EXIT}, "Stack underflow"},
      {{}, {OPCODE_GETFRAME, OPCODE_EXIT}, "a call frame to get"},
  };
  for (const Case& c : cases) {
    for (const VmData& v : c.stack) stack().push(v);
    EXPECT_EQ(c.reason, abortReason(c.bytes)) << OpcodeInfo::lookup(c.bytes[0]).getMnemonic();
  }
}

TEST_F(CorruptCodeTest, ClassEntryWithoutClassAbortsTheRunWithoutAssertion) {
  qvtest::AssertRecorder asserts;
  // The entry is in the table, so the index check passes and the run fails only when it needs the
  // class itself.
  program.code().getClassTable().append("Missing", kNoClassID);
  const uint16_t number = static_cast<uint16_t>(program.lastClassNumber());
  EXPECT_EQ("cl", abortReason({OPCODE_B2CPUSH, static_cast<uint8_t>(number), 0, OPCODE_EXIT}));
  EXPECT_TRUE(asserts.assertions().empty());
  // A cast to no class fails.
  const int32_t probe = addProbeClass({});
  stack().push(newObject(*program.code().getClassAt(probe)));
  log.clear();
  EXPECT_EQ(EXIT_ABORT, run({OPCODE_DOWNCAST, static_cast<uint8_t>(number), 0, OPCODE_EXIT}));
  EXPECT_TRUE(log.contains("OPCODE_DOWNCAST (to class Missing) failed"));
}

// Mutations of a program that exercises most opcode groups, over a code
// file with constants, a class and an object: every run ends in a defined
// state and touches nothing outside the code, the stacks and the heap (the
// sanitizers watch).
TEST_F(CorruptCodeTest, MutatedCodeEndsCleanly) {
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture quiet("");
  program.code().getIntConsts() = {1, 2, 3};
  program.code().getFloatConsts() = {0.5f};
  program.code().getStringConsts() = {"abc", "abd"};
  const int32_t method = program.addCode(Assembler().bumpField(0));
  const int32_t number = addProbeClass({{"x", VMINT}, {"s", VMSTRING}}, {{"m", method}});
  const VmData object = newObject(*program.code().getClassAt(number));
  const std::vector<uint8_t> original = Assembler()
                                            .op(OPCODE_LDICONST_0)
                                            .op8(OPCODE_BIPUSH, 20)
                                            .sumDown()
                                            .op(OPCODE_POP)
                                            .op(OPCODE_POP)
                                            .op(OPCODE_DUP)
                                            .op16(OPCODE_INVOKE, 0)
                                            .op8(OPCODE_LDSC1, 0)
                                            .op8(OPCODE_LDSC1, 1)
                                            .op(OPCODE_STRCMP)
                                            .op(OPCODE_POP)
                                            .op8(OPCODE_BIPUSH, 10)
                                            .op(OPCODE_NEWSTRING)
                                            .op8(OPCODE_LDSC1, 0)
                                            .op(OPCODE_APPENDSTRING)
                                            .op(OPCODE_LDICONST_1)
                                            .op(OPCODE_GETCHAR)
                                            .op(OPCODE_POP)
                                            .op8(OPCODE_BIPUSH, 3)
                                            .op(OPCODE_NEWIARRAY)
                                            .op(OPCODE_LDICONST_1)
                                            .op(OPCODE_SWAP)
                                            .op(OPCODE_LDRENTRY)
                                            .op(OPCODE_GETIREF)
                                            .op(OPCODE_POP)
                                            .op(OPCODE_LDFCONST_1)
                                            .op8(OPCODE_LDFC1, 0)
                                            .op(OPCODE_FADD)
                                            .op(OPCODE_F2I)
                                            .op(OPCODE_POP)
                                            .op8(OPCODE_BIPUSH, 2)
                                            .op8(OPCODE_LDSC1, 0)
                                            .op16(OPCODE_INVOKEBUILTIN, 1)
                                            .op(OPCODE_POP)
                                            .op16(OPCODE_B2CPUSH, static_cast<uint16_t>(number))
                                            .op(OPCODE_NEWOBJ)
                                            .op16(OPCODE_BUILDHANDLER, 0)
                                            .op(OPCODE_INVOKEINDIRECT)
                                            .op16(OPCODE_LDRFIELD, 1)
                                            .op(OPCODE_GETSREF)
                                            .op(OPCODE_EXIT)
                                            .bytes();
  stack().push(object);
  ASSERT_EQ(EXIT_NORMAL, run(original));
  stack().clear();
  // A mutated jump can loop for ever, so from here on each run is limited to 5000 ticks.
  vm.setMaxTicks(5000);

  // The fixed seed gives the same mutants every time, so a failing round can be repeated. The
  // arithmetic wraps at 32 bits, and the shift drops the low bits, which repeat with short periods
  // in such a generator.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  // Taken after the original's run, so only the mutants count. The sum fits 32 bits: 3000 runs of
  // at most 5000 instructions are 15,000,000.
  const int32_t before = program.code().getTotalInstructions();
  for (int32_t round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = original;
    // Changes one to three bytes. Since C++17 the right side of an assignment is evaluated first,
    // so the value is drawn before the position. Positions may repeat and a value may equal the
    // old byte, so a mutant can differ in fewer bytes or in none.
    for (uint32_t n = 1 + next() % 3; n > 0; --n) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
    bytes.resize(bytes.size() - next() % 4);  // sometimes cut off
    stack().push(object);
    const int32_t state = run(bytes);
    EXPECT_GE(state, EXIT_NORMAL);
    EXPECT_LE(state, EXIT_THROW);
    stack().clear();
    vm.getCallStack().clear();
    // A mutant that stops on a yield or a breakpoint leaves the machine running, so the flag is
    // reset along with the stacks.
    vm.setRunning(false);
  }
  // The mutants mostly run deep into the program.
  EXPECT_GT(program.code().getTotalInstructions() - before, 3000 * 40);
  std::set<std::string> conditions;
  // The set keeps a condition once, however often it fired, so a forbidden one gives a single
  // message.
  for (const qvtest::FiredAssertion& fired : asserts.assertions()) conditions.insert(fired.condition);
  // Only the checks that report and go on may be reached by code.
  const std::set<std::string> allowed = {"index >= 0", "index < getStringCapacity()"};
  for (const std::string& condition : conditions) EXPECT_TRUE(allowed.count(condition)) << condition;
}
