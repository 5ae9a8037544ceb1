/*
 * Checks the interpreter's opcodes one at a time or in small groups. A test puts operands on the
 * fixture's stack or in the program's constant pools, runs hand-assembled bytes that end in an
 * exit opcode, and compares the exit code and usually the text of the whole stack, bottom entry
 * first, so a leftover or missing entry fails as surely as a wrong value. Most tests walk a table
 * of cases. Machine and program are shared by the runs of one test, so the loops clear the stack
 * between cases, while gtest builds a new fixture for the next test.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/InterpreterTestFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

// Constant pushes of every width: the bytes, then what lies on the stack.
TEST_F(InterpreterTest, ConstantPushesOfEveryWidth) {
  // The pools are larger than 256 entries so that an index can need two bytes. Operands are read
  // low byte first: 0x2B, 0x01 is 0x012B = 299, and 0x02, 0x01 is 0x0102 = 258. Zero filling makes
  // a load from a wrong index show up as 0.
  program.code().getIntConsts() = std::vector<int32_t>(300, 0);
  program.code().getIntConsts()[7] = 1234567;
  program.code().getIntConsts()[299] = -99;
  program.code().getFloatConsts() = std::vector<float>(260, 0.0f);
  program.code().getFloatConsts()[3] = 2.5f;
  program.code().getFloatConsts()[258] = -0.125f;
  // One-byte operands are sign-extended, as 0xFF gives -1, and so are two-byte ones, as 0x00, 0x80
  // is 0x8000 and gives -32768.
  struct Case {
    std::vector<uint8_t> bytes;
    const char* value;
  } cases[] = {
      {{OPCODE_LDICONST_0}, "0"},
      {{OPCODE_LDICONST_1}, "1"},
      {{OPCODE_LDICONST_M1}, "-1"},
      {{OPCODE_LDFCONST_0}, "0f"},
      {{OPCODE_LDFCONST_1}, "1f"},
      {{OPCODE_LDFCONST_M1}, "-1f"},
      {{OPCODE_LDOCONST_NULL}, "NULL object"},
      {{OPCODE_BIPUSH, 0xFF}, "-1"},
      {{OPCODE_BIPUSH, 0x7F}, "127"},
      {{OPCODE_B2IPUSH, 0x00, 0x80}, "-32768"},
      {{OPCODE_B2IPUSH, 0xFF, 0x7F}, "32767"},
      {{OPCODE_LDIC1, 7}, "1234567"},
      {{OPCODE_LDIC2, 0x2B, 0x01}, "-99"},
      {{OPCODE_LDFC1, 3}, "2.5f"},
      {{OPCODE_LDFC2, 0x02, 0x01}, "-0.125f"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    bytes.push_back(OPCODE_EXIT);
    EXPECT_EQ(EXIT_NORMAL, run(bytes));
    // The cast prints the opcode as a number on failure; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(std::vector<std::string>{c.value}, stackText()) << int(c.bytes[0]);
    stack().clear();
  }
}

TEST_F(InterpreterTest, StringConstantLoadsMakeANewStringEachTime) {
  program.code().getStringConsts() = {"abc"};
  // Index 256 is the first that does not fit the single operand byte of LDSC1, so it is loaded
  // with LDSC2.
  program.code().getStringConsts().resize(257);
  program.code().getStringConsts()[256] = "long form";
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_LDSC1, 0).op8(OPCODE_LDSC1, 0).op16(OPCODE_LDSC2, 256).op(OPCODE_EXIT)));
  // Asserted, not just expected, because the lines below index into the stack.
  ASSERT_EQ(3, stack().depth());
  const VmData first = stack().begin()[0];
  const VmData second = stack().begin()[1];
  EXPECT_NE(first.getPayload(), second.getPayload());
  // Copying a VmData shares the string it refers to: the write through the copy is seen through
  // first, while the second load and the pool constant keep "abc".
  VmData changed = first;
  changed.setChar(0, 'x');
  EXPECT_STREQ("xbc", first.c_str());
  EXPECT_STREQ("abc", second.c_str());
  EXPECT_EQ("abc", program.code().getStringConst(0));
  EXPECT_STREQ("long form", top().c_str());
}

TEST_F(InterpreterTest, ClassReferencePushNamesTheClassOfTheIndex) {
  const int32_t number = addProbeClass({});
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_B2CPUSH, static_cast<uint16_t>(number)).op(OPCODE_EXIT)));
  EXPECT_TRUE(top().isa(VMCLASS));
  // The operand is the class number local to the code file, but what lands on the stack is the ID
  // of that class, together with the ID of the machine it belongs to.
  EXPECT_EQ(program.code().getClassAt(number)->getID(), top().getPayload());
  EXPECT_EQ(vm.getID(), top().getVMID());
}

TEST_F(InterpreterTest, ArithmeticOpcodesComputeOnTheTopEntries) {
  // a is pushed first and b lies on top, so the result is a op b: 3 - 5 = -2. Addition wraps at 32
  // bits. Division truncates towards zero, and the remainder fits it: -3 * 2 + -1 = -7. A shift
  // count of 33 acts as 1. IUSHR fills with zeros, so 0xFFFFFFF8 moved by 28 leaves 15. ICMP
  // answers with -2 for 3 and 5, FCMP only with the sign, -1.
  struct Case {
    Opcode opcode;
    VmData a;
    VmData b;
    const char* result;
  } cases[] = {
      {OPCODE_IADD, VmData(2147483647), VmData(1), "-2147483648"},
      {OPCODE_ISUB, VmData(3), VmData(5), "-2"},
      {OPCODE_IMUL, VmData(-4), VmData(6), "-24"},
      {OPCODE_IDIV, VmData(-7), VmData(2), "-3"},
      {OPCODE_IREM, VmData(-7), VmData(2), "-1"},
      {OPCODE_FADD, VmData(1.5f), VmData(2.0f), "3.5f"},
      {OPCODE_FSUB, VmData(1.5f), VmData(2.0f), "-0.5f"},
      {OPCODE_FMUL, VmData(1.5f), VmData(-2.0f), "-3f"},
      {OPCODE_FDIV, VmData(1.0f), VmData(4.0f), "0.25f"},
      {OPCODE_ISHL, VmData(1), VmData(33), "2"},
      {OPCODE_ISHR, VmData(-8), VmData(1), "-4"},
      {OPCODE_IUSHR, VmData(-8), VmData(28), "15"},
      {OPCODE_IAND, VmData(12), VmData(10), "8"},
      {OPCODE_IOR, VmData(12), VmData(10), "14"},
      {OPCODE_IXOR, VmData(12), VmData(10), "6"},
      {OPCODE_ICMP, VmData(3), VmData(5), "-2"},
      {OPCODE_FCMP, VmData(3.0f), VmData(5.0f), "-1"},
      {OPCODE_FCMP, VmData(5.0f), VmData(5.0f), "0"},
      {OPCODE_FCMP, VmData(6.0f), VmData(5.0f), "1"},
      {OPCODE_OCMP, VmData(), VmData(), "0"},
  };
  for (const Case& c : cases) {
    stack().push(c.a);
    stack().push(c.b);
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(c.opcode).op(OPCODE_EXIT))) << int(c.opcode);
    EXPECT_EQ(std::vector<std::string>{c.result}, stackText()) << int(c.opcode);
    stack().clear();
  }
}

TEST_F(InterpreterTest, UnaryOpcodesAndTestsReplaceTheTop) {
  // F2I drops the fraction, so -2.7 becomes -2 and not -3. INOT flips the bits, turning 0 into -1.
  // The IS tests leave 1 or 0 in place of the tested value.
  struct Case {
    Opcode opcode;
    VmData a;
    const char* result;
  } cases[] = {
      {OPCODE_INEG, VmData(5), "-5"},     {OPCODE_FNEG, VmData(2.5f), "-2.5f"}, {OPCODE_INOT, VmData(0), "-1"},
      {OPCODE_I2F, VmData(3), "3f"},      {OPCODE_F2I, VmData(-2.7f), "-2"},    {OPCODE_ISEQ, VmData(0), "1"},
      {OPCODE_ISEQ, VmData(4), "0"},      {OPCODE_ISNE, VmData(4), "1"},        {OPCODE_ISLT, VmData(-1), "1"},
      {OPCODE_ISLE, VmData(0), "1"},      {OPCODE_ISGT, VmData(0), "0"},        {OPCODE_ISGE, VmData(0), "1"},
  };
  for (const Case& c : cases) {
    stack().push(c.a);
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(c.opcode).op(OPCODE_EXIT))) << int(c.opcode);
    EXPECT_EQ(std::vector<std::string>{c.result}, stackText()) << int(c.opcode);
    stack().clear();
  }
}

TEST_F(InterpreterTest, DivisionByZeroAbortsTheRun) {
  // The divisor is the entry on top, so this is 1 / 0; the run ends with an abort code instead of
  // reaching the exit opcode.
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_LDICONST_0).op(OPCODE_IDIV).op(OPCODE_EXIT)));
}

TEST_F(InterpreterTest, StackRearrangingOpcodes) {
  // Each case starts from 1 2 3 4 with 4 on top, and the operand counts entries below the top.
  // BUBBLE 3 lifts the 1 to the top, SINK 3 pushes the 4 down below the other three, and RDUP 3
  // copies the 1 without moving it. With operand 0 BUBBLE and SINK change nothing, and RDUP acts
  // as DUP.
  struct Case {
    std::vector<uint8_t> bytes;
    std::vector<std::string> result;
  } cases[] = {
      {{OPCODE_POP}, {"1", "2", "3"}},
      {{OPCODE_DUP}, {"1", "2", "3", "4", "4"}},
      {{OPCODE_SWAP}, {"1", "2", "4", "3"}},
      {{OPCODE_BUBBLE, 0}, {"1", "2", "3", "4"}},
      {{OPCODE_BUBBLE, 1}, {"1", "2", "4", "3"}},
      {{OPCODE_BUBBLE, 3}, {"2", "3", "4", "1"}},
      {{OPCODE_SINK, 0}, {"1", "2", "3", "4"}},
      {{OPCODE_SINK, 3}, {"4", "1", "2", "3"}},
      {{OPCODE_RDUP, 0}, {"1", "2", "3", "4", "4"}},
      {{OPCODE_RDUP, 3}, {"1", "2", "3", "4", "1"}},
  };
  for (const Case& c : cases) {
    for (int32_t v : {1, 2, 3, 4}) stack().push(VmData(v));
    std::vector<uint8_t> bytes = c.bytes;
    bytes.push_back(OPCODE_EXIT);
    EXPECT_EQ(EXIT_NORMAL, run(bytes));
    EXPECT_EQ(c.result, stackText()) << int(c.bytes[0]);
    stack().clear();
  }
}

TEST_F(InterpreterTest, ConditionalJumpsTestTheirConditions) {
  struct Case {
    Opcode opcode;
    VmData value;
    bool jumps;
  } cases[] = {
      {OPCODE_IFEQ, VmData(0), true},   {OPCODE_IFEQ, VmData(3), false},  {OPCODE_IFNE, VmData(3), true},
      {OPCODE_IFNE, VmData(0), false},  {OPCODE_IFLT, VmData(-1), true},  {OPCODE_IFLT, VmData(0), false},
      {OPCODE_IFLE, VmData(0), true},   {OPCODE_IFLE, VmData(1), false},  {OPCODE_IFGT, VmData(1), true},
      {OPCODE_IFGT, VmData(0), false},  {OPCODE_IFGE, VmData(0), true},   {OPCODE_IFGE, VmData(-1), false},
      {OPCODE_IFNULL, VmData(), true},  {OPCODE_IFNULL, VmData(0), false}, {OPCODE_IFNONNULL, VmData(0), true},
      {OPCODE_IFNONNULL, VmData(), false},
  };
  for (const Case& c : cases) {
    stack().push(c.value);
    // Each path pushes its own marker and exits, so the one entry left tells which path ran and
    // also that the jump took its operand off the stack.
    EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                   .jump(c.opcode, "taken")
                                   .op(OPCODE_LDICONST_0)
                                   .op(OPCODE_EXIT)
                                   .label("taken")
                                   .op(OPCODE_LDICONST_1)
                                   .op(OPCODE_EXIT)));
    EXPECT_EQ(std::vector<std::string>{c.jumps ? "1" : "0"}, stackText()) << int(c.opcode) << " " << c.value;
    stack().clear();
  }
}

TEST_F(InterpreterTest, IntegerJumpOnAFloatUsesItsBitsAfterTheCastMessage) {
  qvtest::LogCapture log("e");
  // The bits of 0.0f are all zero, so IFEQ jumps; those of 1.0f are 0x3F800000, so it does not.
  for (float value : {0.0f, 1.0f}) {
    stack().push(VmData(value));
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().jump(OPCODE_IFEQ, "zero").op(OPCODE_LDICONST_0).op(OPCODE_EXIT).label("zero").op(OPCODE_LDICONST_1).op(OPCODE_EXIT)));
    EXPECT_EQ(std::vector<std::string>{value == 0.0f ? "1" : "0"}, stackText());
    stack().clear();
  }
  // One message for each of the two runs, both of which still end normally.
  EXPECT_EQ((std::vector<std::string>{"Bad operator cast to integer in VmData.cpp",
                                      "Bad operator cast to integer in VmData.cpp"}),
            log.lines());
}

TEST_F(InterpreterTest, BackwardJumpLoopsAndZeroDisplacementFallsThrough) {
  // Sums 10 + 9 + ... + 1 with the stack holding [sum, counter].
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op(OPCODE_LDICONST_0)
                                 .op8(OPCODE_BIPUSH, 10)
                                 .sumDown()
                                 .op16(OPCODE_GOTO, 0)
                                 .op(OPCODE_EXIT)));
  // The sum of 1 to 10 is 55 and the counter has reached 0. A displacement counts from the end of
  // the jump instruction, so the GOTO with 0 goes on at the exit opcode.
  EXPECT_EQ((std::vector<std::string>{"55", "0"}), stackText());
}

TEST_F(InterpreterTest, StringCompareAndObjectCompare) {
  program.code().getStringConsts() = {"abc", "abd"};
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_LDSC1, 0).op8(OPCODE_LDSC1, 1).op(OPCODE_STRCMP).op(OPCODE_EXIT)));
  // The sign is the reverse of ICMP's: "abc" lies below "abd" and is the smaller, yet the result
  // is positive.
  EXPECT_GT(top().getPayload(), 0);
  stack().clear();

  // OCMP compares references, not text. The duplicated entry is the same string and gives 0; two
  // loads of the same constant make two strings and give 1.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_LDSC1, 0).op(OPCODE_DUP).op(OPCODE_OCMP).op8(OPCODE_LDSC1, 0)
                                 .op8(OPCODE_LDSC1, 0).op(OPCODE_OCMP).op(OPCODE_EXIT)));
  EXPECT_EQ((std::vector<std::string>{"0", "1"}), stackText());
}

TEST_F(InterpreterTest, StringCompareChecksItsOperands) {
  // The failed condition tells which operand was refused: temp1 is the entry on top, temp2 the one
  // below it. The first case has one entry too few.
  struct Case {
    std::vector<VmData> values;
    const char* condition;
  } cases[] = {
      {{VmData(vm, "a")}, "TheStack.getStack()->Size() >= 2"},
      {{VmData(vm, "a"), VmData(1)}, "temp1.isa(VMSTRING)"},
      {{VmData(1), VmData(vm, "a")}, "temp2.isa(VMSTRING)"},
  };
  qvtest::LogCapture log("e");
  for (const Case& c : cases) {
    for (const VmData& v : c.values) stack().push(v);
    // Cleared for each case, so that a message from an earlier case cannot satisfy the check
    // below.
    log.clear();
    EXPECT_EQ(EXIT_ABORT, run(Assembler().op(OPCODE_STRCMP).op(OPCODE_EXIT)));
    EXPECT_TRUE(log.contains(std::string("'") + c.condition + "'")) << c.condition;
    stack().clear();
  }
}

// A float constant taken at once by the operation after it, or by a
// comparison and its jump, answers as the instructions one by one (heap
// logging runs each on its own): on floats, on values that are no float,
// on an empty stack, by a divisor of 0 and against NaN.
TEST_F(InterpreterTest, AFloatConstantTakenAtOnceAnswersAsItsInstructionsOneByOne) {
  program.code().getFloatConsts() = {2.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), -0.5f};
  const std::vector<uint8_t> constants = {0, 1, 2, 3, 9};  // 9 lies outside the pool
  const std::vector<VmData> belows = {VmData(1.5f), VmData(-2.0f), VmData(0.0f), VmData(3), VmData()};
  std::vector<std::vector<uint8_t>> groups;
  for (const uint8_t opcode : {OPCODE_FADD, OPCODE_FSUB, OPCODE_FMUL, OPCODE_FDIV, OPCODE_FCMP}) {
    groups.push_back({opcode, OPCODE_EXIT});
  }
  // The jump, when taken, passes over the push of 7.
  for (const uint8_t jump : {OPCODE_IFEQ, OPCODE_IFNE, OPCODE_IFLT, OPCODE_IFLE, OPCODE_IFGT, OPCODE_IFGE}) {
    // The displacement bytes 2, 0 skip the two bytes of the first BIPUSH. A taken jump therefore
    // leaves just 9, one not taken leaves 7 and 9.
    groups.push_back({OPCODE_FCMP, jump, 2, 0, OPCODE_BIPUSH, 7, OPCODE_BIPUSH, 9, OPCODE_EXIT});
  }
  for (const uint8_t constant : constants) {
    for (const std::vector<uint8_t>& group : groups) {
      // The bound is inclusive to add the empty stack as a sixth start: 5 constants, 11 groups and
      // 6 starts make 330 combinations, each run twice.
      for (size_t below = 0; below <= belows.size(); ++below) {
        SCOPED_TRACE(testing::Message() << "constant " << int(constant) << " opcodes " << int(group[0]) << " "
                                        << int(group[1]) << " below " << below);
        std::vector<uint8_t> bytes = {OPCODE_LDFC1, constant};
        bytes.insert(bytes.end(), group.begin(), group.end());
        // Indexed by single: slot 1 holds the run with heap logging on, slot 0 the one with it
        // off.
        int32_t states[2] = {};
        std::vector<std::string> stacks[2];
        for (const bool single : {true, false}) {
          vm.getHeap().setLogging(single);
          // below == belows.size(): the stack is empty.
          if (below < belows.size()) stack().push(belows[below]);
          qvtest::LogCapture log("e");
          states[single] = run(bytes);
          // Read before the clean-up below empties the stack. Both stacks are cleared so that
          // nothing an aborted run left behind reaches the next one.
          stacks[single] = stackText();
          vm.getHeap().setLogging(false);
          vm.getCallStack().clear();
          stack().clear();
        }
        // Equality only proves that both ways agree, even if both abort; the fixed results after
        // the loops pin down actual values.
        EXPECT_EQ(states[true], states[false]);
        EXPECT_EQ(stacks[true], stacks[false]);
      }
    }
  }
  // What the table compares, shown once: 1.5 * 2 and 1.5 > 2.
  stack().push(VmData(1.5f));
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_LDFC1, 0).op(OPCODE_FMUL).op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"3f"}, stackText());
  stack().clear();
  stack().push(VmData(1.5f));
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_LDFC1, 0).op(OPCODE_FCMP).op(OPCODE_EXIT)));
  // The constant is the right-hand operand: 1.5 compared with 2 gives -1.
  EXPECT_EQ(std::vector<std::string>{"-1"}, stackText());
  stack().clear();
}
