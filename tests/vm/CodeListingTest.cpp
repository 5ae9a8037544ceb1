/*
 * Pins down the opcode table and the exact text that byte code is printed as, from one instruction
 * up to a whole listing. The first tests hold the table's entries against the operand bytes the
 * interpreter reads and against a list of expected widths, then print single instructions. The
 * later ones build a small program, print it into a string stream and compare the full text, so a
 * change of spacing or order in the printer fails here. The listing calls also hand back, through
 * a reference, how many printed lines precede a given code offset.
 */
#include "support/LogCapture.h"
#include "vm/Interpreter.h"
#include "vm/OpcodeInfo.h"
#include "vm/VmTestCode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The bytes are the only code added to a new program, so the instruction printed at offset 0 is
// theirs. The offset that printInstruction returns goes to next when the caller asks for it.
std::string printed(const std::vector<uint8_t>& bytes, int32_t* next = nullptr) {
  vmtest::TestProgram program;
  program.addCode(bytes);
  std::ostringstream out;
  const int32_t after = program.code().printInstruction(out, 0);
  if (next != nullptr) *next = after;
  return out.str();
}

}  // namespace

TEST(OpcodeInfo, TableNamesEveryDefinedOpcodeOnce) {
  int32_t defined = 0;
  for (int32_t op = 0; op < 256; ++op) {
    const OpcodeInfo& info = OpcodeInfo::lookup(op);
    if (!info.isDefined()) {
      EXPECT_STREQ("invalid opcode", info.getMnemonic()) << op;
      EXPECT_EQ(0, info.getOperandCount()) << op;
      continue;
    }
    ++defined;
    // The loop reads what the table describes, except for the two
    // instructions it never executes past their opcode.
    if (op != OPCODE_INVOKESUPER && op != OPCODE_BUILDSUPERHANDLER) {
      // The length counts the opcode byte itself, so one is taken off: BIPUSH has length 2 and one
      // operand byte.
      EXPECT_EQ(info.getLength() - 1, Interpreter::executedOperandBytes(static_cast<uint8_t>(op))) << info.getMnemonic();
    }
  }
  // A fixed count, so adding or removing an opcode must be matched here.
  EXPECT_EQ(117, defined);
  // The 17 is the length of BUILDSUPERHANDLER, and it sets the column to which printed mnemonics
  // are padded.
  EXPECT_EQ(17, OpcodeInfo::getLongestMnemonic());
  EXPECT_STREQ("BUILDSUPERHANDLER", OpcodeInfo::lookup(OPCODE_BUILDSUPERHANDLER).getMnemonic());
  EXPECT_STREQ("LDICONST_M1", OpcodeInfo::lookup(34).getMnemonic());
}

TEST(OpcodeInfo, OperandKindsFollowTheCompilersWidths) {
  struct Case {
    Opcode opcode;
    int32_t length;
    // Null stands for an instruction without an operand. Kinds are compared by address, so a table
    // entry must point at the shared object itself, not at an equal copy.
    const OperandInfo* kind;
  } cases[] = {
      {OPCODE_NOP, 1, nullptr},
      {OPCODE_BIPUSH, 2, &kOneByteOperand},
      {OPCODE_RDUP, 2, &kOneByteOperand},
      {OPCODE_B2IPUSH, 3, &kTwoByteOperand},
      {OPCODE_B2CPUSH, 3, &kClassOperand},
      {OPCODE_DOWNCAST, 3, &kClassOperand},
      {OPCODE_LDIC1, 2, &kShortConstOperand},
      {OPCODE_LDFC2, 3, &kLongConstOperand},
      {OPCODE_LDSC1, 2, &kShortStringOperand},
      {OPCODE_LDSC2, 3, &kLongStringOperand},
      {OPCODE_IFNULL, 3, &kJumpOperand},
      {OPCODE_INVOKE, 3, &kTwoByteOperand},
      {OPCODE_BUILDHANDLER, 3, &kTwoByteOperand},
      {OPCODE_INVOKEBUILTIN, 3, &kTwoByteOperand},
      {OPCODE_INVOKENATIVE, 3, &kTwoByteOperand},
      {OPCODE_INVOKESUPER, 3, &kTwoByteOperand},
      {OPCODE_SETSFIELD, 3, &kTwoByteOperand},
  };
  for (const Case& c : cases) {
    const OpcodeInfo& info = OpcodeInfo::lookup(c.opcode);
    EXPECT_EQ(c.length, info.getLength()) << info.getMnemonic();
    EXPECT_EQ(c.kind, info.getOperand()) << info.getMnemonic();
  }
}

TEST(OpcodeInfo, OutsideTheTableIsTheFallbackEntry) {
  const OpcodeInfo& fallback = OpcodeInfo::lookup(300);
  EXPECT_STREQ("invalid opcode", fallback.getMnemonic());
  EXPECT_EQ(0, fallback.getOperandCount());
  EXPECT_EQ(&fallback, &OpcodeInfo::lookup(-1));
  // Number 7 lies inside the table but is undefined: it has an entry of its own that only reads
  // like the fallback.
  EXPECT_NE(&fallback, &OpcodeInfo::lookup(7));
  EXPECT_STREQ("invalid opcode", OpcodeInfo::lookup(7).getMnemonic());
}

TEST(OpcodeInfo, InstructionsPrintPaddedWithHexOperands) {
  int32_t next = 0;
  EXPECT_EQ("bipush            2a", printed({OPCODE_BIPUSH, 0x2A}, &next));
  EXPECT_EQ(2, next);
  // Operands are stored low byte first: 0x23, 0x01 is 0x0123, printed without its leading zero.
  EXPECT_EQ("invoke            123", printed({OPCODE_INVOKE, 0x23, 0x01}, &next));
  EXPECT_EQ(3, next);
  EXPECT_EQ("goto              fffd", printed({OPCODE_GOTO, 0xFD, 0xFF}));
  EXPECT_EQ("iadd             ", printed({OPCODE_IADD}, &next));
  EXPECT_EQ(1, next);
  EXPECT_EQ("invalid opcode   ", printed({7}));
  // One of the two operand bytes is missing, so the next offset is the end of the code, 2, rather
  // than 3.
  EXPECT_EQ("b2ipush <truncated>", printed({OPCODE_B2IPUSH, 1}, &next));
  EXPECT_EQ(2, next);

  vmtest::TestProgram program;
  // The instructions start at offsets 0, 1 and 4; offset 6 is the end of the code, where the
  // length is 0.
  program.addCode({OPCODE_NOP, OPCODE_LDSC2, 0, 1, OPCODE_RDUP, 1});
  EXPECT_EQ(1, program.code().getInstructionLength(0));
  EXPECT_EQ(3, program.code().getInstructionLength(1));
  EXPECT_EQ(2, program.code().getInstructionLength(4));
  EXPECT_EQ(0, program.code().getInstructionLength(6));
}

TEST(CodeListing, ListsConstantsClassesAndCode) {
  vmtest::TestProgram program;
  program.code().getIntConsts() = {42};
  program.code().getFloatConsts() = {1.5f};
  program.code().getStringConsts() = {"hello"};
  // The zero operands of the three constant loads are pool indexes, and the listing shows the
  // constants they select. The goto shows its raw operand, fff1, not a target offset.
  const int32_t code = program.addCode({OPCODE_LDIC1, 0, OPCODE_LDFC2, 0, 0, OPCODE_LDSC1, 0, OPCODE_LDICONST_M1,
                                        OPCODE_TRY, OPCODE_CATCH, OPCODE_BIPUSH, 0xFF, OPCODE_INVOKEBUILTIN, 0x01,
                                        0x00, OPCODE_GOTO, 0xF1, 0xFF, OPCODE_RETURN});
  VmClass& base = program.addClass("Base", {{"speed", VMFLOAT}, {"ok", VMBOOL}}, {{"run", code}});
  program.addClass("Car", {{"name", VMSTRING}, {"parts", VMARRAY}, {"n", VMINT}}, {{"run", code}, {"stop", code}}, &base);
  std::ostringstream out;
  int32_t line = -1;
  // Offset 12 is 000c in the listing, the invokebuiltin.
  ASSERT_TRUE(program.code().printListing(out, 12, line));
  EXPECT_EQ(
      "const \n"
      "  0: integer 42\n"
      "endconst\n"
      "\n"
      "const \n"
      "  0: float 1.5\n"
      "endconst\n"
      "\n"
      "const \n"
      "  0: string hello\n"
      "endconst\n"
      "\n"
      "obj\n"
      "  class Base\n"
      "    methods:\n"
      "      run\n"
      "\n"
      "    fields:\n"
      "      float speed\n"
      "      int ok\n"
      "  endclass\n"
      "\n"
      "  class Car extends class Base\n"
      "    methods:\n"
      "      run\n"
      "      stop\n"
      "\n"
      "    fields:\n"
      "      string name\n"
      "      array parts\n"
      "      int n\n"
      "  endclass\n"
      "\n"
      "endobj\n"
      "\n"
      "0000:\t   ldic1 42\n"
      "0002:\t   ldfc2 1.5\n"
      "0005:\t   ldsc1 hello\n"
      "0007:\t   ldiconst_mi\n"
      "0008:\t   Opcode try unsupported.\n"
      "0009:\t   Opcode catch unsupported.\n"
      "000a:\t   bipush ff\n"
      "000c:\t   invokebuiltin 1\n"
      "000f:\t   goto fff1\n"
      "0012:\t   return\n"
      "\n",
      out.str());
  // 35 lines come before the code; seven instructions come before 12.
  EXPECT_EQ(35 + 7, line);
}

TEST(CodeListing, OnlyThePlaceholderClassListsNoObjectBlock) {
  vmtest::TestProgram program;
  program.addCode({OPCODE_NOP});
  std::ostringstream out;
  int32_t line = -1;
  // Offset 1 is just past the nop, so one line precedes it. The last argument, false, leaves out
  // the offset column.
  EXPECT_TRUE(program.code().printListing(out, 1, line, false));
  EXPECT_EQ("\tnop\n\n", out.str());
  EXPECT_EQ(1, line);
}

TEST(CodeListing, UndefinedBytesAndOddFieldsAreListedAndLogged) {
  qvtest::LogCapture log("e");
  vmtest::TestProgram program;
  // The undefined 0xFD is passed over as a single byte, so decoding resumes with the iadd at
  // offset 2.
  program.addCode({OPCODE_NOP, 0xFD, OPCODE_IADD, OPCODE_LDICONST_1, OPCODE_INVOKE, 0x01});
  program.addClass("Odd", {{"h", VMHANDLER}}, {});
  std::ostringstream out;
  int32_t lines = 0;
  EXPECT_TRUE(program.code().printClasses(out, lines));
  EXPECT_EQ("obj\n  class Odd\n    methods:\n\n    fields:\n      unknown field \n  endclass\n\nendobj\n\n", out.str());
  EXPECT_EQ(10, lines);
  out.str("");
  int32_t before = 0;
  EXPECT_TRUE(program.code().printCode(out, true, 3, before));
  EXPECT_EQ(
      "0000:\t   nop\n"
      "0001:\t   Unknown opcode: fd\n"
      "\n"
      "0002:\t   iadd\n"
      "0003:\t   ldiconst_1\n"
      "0004:\t   invoke <truncated>\n",
      out.str());
  // Offset 3 follows nop, the unknown opcode's line, the blank line after it and iadd, so blank
  // lines count too.
  EXPECT_EQ(4, before);
  EXPECT_EQ((std::vector<std::string>{"VmCode::printClasses: Field not recognized.",
                                      "VmCode::printCode: Opcode (fd) not found."}),
            log.lines());
}

TEST(CodeListing, ConstantOutsideItsPoolIsAnError) {
  vmtest::TestProgram program;
  // No integer constant was added, so index 3 has nothing to select.
  program.addCode({OPCODE_LDIC1, 3});
  std::ostringstream out;
  int32_t line = 0;
  EXPECT_THROW(program.code().printListing(out, 0, line), std::out_of_range);
}
