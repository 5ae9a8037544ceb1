/*
 * Tests the compiler's instruction objects: their listing text, their encoded bytes, the patches
 * they record and their agreement with the machine's opcode table. Prototypes such as OPCODE_GOTO
 * make instructions, a CodeStream takes them in, and assignOffsets gives each its place. Offsets
 * have to be set before jumps are encoded or patches recorded, since both are worked out from
 * them. Label numbers and the type list are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include "assets/ChuffStream.h"
#include "language/ClassSymbol.h"
#include "language/GeneralSymbolTable.h"
#include "language/HeapTracker.h"
#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/MethodLabel.h"
#include "language/OpLabel.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/OpcodeInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// Every test starts a compilation of its own: labels from $L1, mnemonic
// width from the instructions it makes.
class Instructions : public ::testing::Test {
protected:
  void SetUp() override {
    OpCode::resetCounters();
    TypeList::getInstance()->reset();
  }
  // The symbols a test makes live in the compilation's arena.
  void TearDown() override {
    // The type list forgets first, so that it does not outlast the arena's symbols while still
    // referring to them.
    TypeList::getInstance()->forget();
    HeapTracker::deleteAll();
  }

  static std::string listing(const OpCode& op) {
    std::ostringstream out;
    op.print(out);
    return out.str();
  }
  // Returns the bytes VMF writes. A caller that expects the write to fail passes ok to receive
  // VMF's result; the others compare bytes alone.
  static std::string encode(const OpCode& op, bool* ok = nullptr) {
    std::ostringstream out;
    ChuffOStream stream(out);
    bool written = op.VMF(stream);
    if (ok) *ok = written;
    return out.str();
  }
};

TEST_F(Instructions, ListingLinesPadMnemonicsAndPlaceComments) {
  CodeStream code;
  OpCode* add = code.append(OPCODE_IADD->make(nullptr, nullptr));
  auto target = std::make_unique<OpLabel>();
  // The raw pointer is taken before the label is moved into the stream. It stays valid because the
  // move hands over ownership without moving the label itself.
  OpLabel* label = target.get();
  OpCode* jump = code.append(OPCODE_GOTO->make(label, nullptr));
  code.append(OPCODE_NOP->make(nullptr, nullptr));
  code.append(std::move(target));
  code.assignOffsets();
  // These offsets replace the assigned ones to show four hex digits. The jump prints 0040 although
  // the label's offset is set after the jump was made, so it reads the target when it is listed.
  add->setOffset(0x1a);
  jump->setOffset(0x1d);
  label->setOffset(0x40);
  EXPECT_EQ(listing(*add), "001a:    IADD\n");
  EXPECT_EQ(listing(*jump), "001d:    goto $L1 (0040)\n");
  EXPECT_EQ(listing(*label), "0040:$L1:\n");

  // A comment starts at column 41 on the instruction's line, at 36 on a
  // line of its own once the text reaches column 32.
  struct Case {
    size_t textLength;
    std::string expected;
  };
  // The offset and blanks take 9 characters. With 27 of text and 5 of padding, 9 + 27 + 5 = 41
  // come before the comment; with 28 of text it moves to the next line, after 36 blanks.
  const Case cases[] = {
      {27, "0000:    " + std::string(27, 'x') + std::string(5, ' ') + " // note\n"},
      {28, "0000:    " + std::string(28, 'x') + "\n" + std::string(36, ' ') + " // note\n"},
  };
  // An instruction of a given listing text.
  class TextOp : public OpCode0 {
  public:
    // Number and mnemonic are only placeholders here; the listing takes its text from the override
    // below, so its length can be set exactly.
    explicit TextOp(std::string text) : OpCode0(0, "NOP"), mText(std::move(text)) {}
    std::string text() const override { return mText; }

  private:
    std::string mText;
  };
  for (const Case& c : cases) {
    TextOp op(std::string(c.textLength, 'x'));
    op.setComment("note");
    EXPECT_EQ(listing(op), c.expected) << c.textLength;
  }
  // A label accepts a comment, but its listing line does not show it.
  label->setComment("hidden");
  EXPECT_EQ(listing(*label), "0040:$L1:\n");
}

TEST_F(Instructions, CommentsGoOnTheLastInstructionOrOnALineOfTheirOwn) {
  CodeStream code;
  // With no instruction to attach to, the comment becomes an entry of its own, which counts as an
  // instruction and is listed without an offset.
  code.comment("SET");
  ASSERT_EQ(code.instructionCount(), 1u);
  EXPECT_EQ(listing(*code.instructions()[0]), "     //  SET\n");
  code.append(OPCODE_POP->make(nullptr, nullptr));
  // Now there is a last instruction, so the comment is stored on the POP and the count stays at 2.
  code.comment("x");
  EXPECT_EQ(code.instructions()[1]->getComment(), "x");
  EXPECT_EQ(code.instructionCount(), 2u);
  CodeStream empty;
  empty.assignOffsets();
  EXPECT_EQ(empty.instructionCount(), 0u);
}

TEST_F(Instructions, AppendingListsOnTheTraceStreamAndKeepsTheEmitter) {
  CodeStream code;
  std::ostringstream trace;
  code.setTrace(trace);
  code.setCurrentEmitter("SetNode", "xgen");
  code.append(OPCODE_DUP->make(nullptr, nullptr));
  // The line is written during append, before any call to assignOffsets, so it shows offset 0000.
  EXPECT_EQ(trace.str(), "emitting 0000:    DUP\n");
  EXPECT_STREQ(code.getLastEmitter().first, "SetNode");
  code.resetTrace();
  code.append(OPCODE_DUP->make(nullptr, nullptr));
  // The second DUP adds nothing once the trace is reset, so the text is still that of the first.
  EXPECT_EQ(trace.str(), "emitting 0000:    DUP\n");
}

TEST_F(Instructions, JumpsAreRelativeToTheirEnd) {
  CodeStream code;
  OpLabel* before = static_cast<OpLabel*>(code.append(std::make_unique<OpLabel>()));
  OpCode* back = code.append(OPCODE_IFEQ->make(before, nullptr));
  auto after = std::make_unique<OpLabel>();
  OpCode* forward = code.append(OPCODE_GOTO->make(after.get(), nullptr));
  code.append(std::move(after));
  code.assignOffsets();
  // The jump sits at 0 and is 3 bytes long, so its end is 3. The label is at 0, and 0 - 3 = -3 is
  // 0xFFFD, written low byte first.
  EXPECT_EQ(encode(*back), std::string("\x60\xFD\xFF", 3));
  // The jump runs from 3 to 6 and the label is at 6, so the distance is 0. The explicit length of
  // 3 keeps the zero bytes, at which a plain C string would end.
  EXPECT_EQ(encode(*forward), std::string("\x6F\x00\x00", 3));
}

TEST_F(Instructions, AJumpTooFarOrWithoutTargetCannotBeWritten) {
  qvtest::LogCapture log("e");
  OpLabel far;
  // From a jump at 0 that ends at 3, the distance is 40000 - 3 = 39997, above the 32767 a signed
  // 16-bit field can hold.
  far.setOffset(40000);
  auto jump = OPCODE_GOTO->make(&far, nullptr);
  bool ok = true;
  encode(*jump, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.contains("OpJump::VMF: the jump at 0x0 to $L1 is 39997 bytes long, more than 16 bits hold."));

  qvtest::AssertRecorder asserts;
  // Built directly instead of through a prototype, so that no target is set. Writing it logs an
  // error and returns false, while asking for its text fires an assertion.
  OpJump lost(0x6F, "GOTO");
  encode(lost, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.contains("OpJump::VMF: target is NULL."));
  lost.text();
  EXPECT_TRUE(asserts.fired("target"));
}

TEST_F(Instructions, ImmediatesAreCheckedAndKeptInTheirField) {
  qvtest::AssertRecorder asserts;
  // 128 is one more than a signed byte can hold. The range assertion fires, yet the instruction is
  // made and its low byte, 0x80, is written.
  OperandConst<long> big(128);
  auto push = OPCODE_BIPUSH->make(&big, nullptr);
  EXPECT_TRUE(asserts.fired("lo <= arg->value && arg->value <= hi"));
  EXPECT_EQ(encode(*push), std::string("\x2D\x80", 2));
  // Cleared so that the count of 0 below covers only the two-byte push. Its -2 is 0xFFFE, written
  // low byte first as FE FF.
  asserts.clear();
  OperandConst<long> wide(-2);
  EXPECT_EQ(encode(*OPCODE_B2IPUSH->make(&wide, nullptr)), std::string("\x2E\xFE\xFF", 3));
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(OPCODE_B2IPUSH->make(&wide, nullptr)->text(), "b2ipush -2");

  // The operand checks, in order.
  OpLabel label;
  // Each call breaks one rule: a second operand where one is taken, none where one is needed, an
  // operand of the wrong kind, and one where none is taken.
  OPCODE_BIPUSH->make(&big, &big);
  EXPECT_TRUE(asserts.fired("arg2 == NULL"));
  OPCODE_GETIFIELD->make(nullptr, nullptr);
  EXPECT_TRUE(asserts.fired("arg1 != NULL"));
  OPCODE_GETIFIELD->make(&label, nullptr);
  EXPECT_TRUE(asserts.fired("arg != NULL"));
  OPCODE_POP->make(&label, nullptr);
  EXPECT_TRUE(asserts.fired("arg1 == NULL"));
  asserts.clear();
  label.setOffset(-1);
  EXPECT_TRUE(asserts.fired("newOffset >= 0"));
}

TEST_F(Instructions, SymbolAndClassOperandsCarryIDsAndPatches) {
  TypeInfo* integer = TypeList::getInteger();
  // The symbols are made with new and not deleted here, because TearDown empties the arena that
  // holds them.
  auto robot = new ClassSymbol("Robot", nullptr);
  robot->setType(new UserType("Robot", nullptr, robot, 0x1c));
  auto speed = new VarSymbol("speed", integer, 0);
  speed->setID(0x12);
  // The parent matters: the field patches carry its type's ID, 0x1c, and a symbol without a parent
  // gets no patch at all.
  speed->setParent(robot);
  auto drive = new UserProcSymbol("drive", nullptr, 0, new GeneralSymbolTable);
  drive->setID(3);
  drive->setParent(robot);

  CodeStream code;
  // Sixteen one-byte NOPs put the first field access at 0x10, so the expected patch offsets cannot
  // be mistaken for zero.
  for (int i = 0; i < 0x10; ++i) code.append(OPCODE_NOP->make(nullptr, nullptr));
  OpCode* get = code.append(OPCODE_GETIFIELD->make(speed, nullptr));
  code.append(OPCODE_INVOKE->make(drive, nullptr));
  code.append(OPCODE_SETIFIELD->make(speed, nullptr));
  OpCode* cast = code.append(OPCODE_DOWNCAST->make(robot, nullptr));
  code.assignOffsets();
  // Patches record positions in the code, so they are added only after assignOffsets.
  for (const auto& op : code.instructions()) op->addPatches(code);
  EXPECT_EQ(encode(*get), std::string("\xD0\x12\x00", 3));
  EXPECT_EQ(encode(*cast), std::string("\x8A\x1C\x00", 3));
  // The last 12 characters are compared, the length of "speed (0x12)", so the mnemonic and its
  // padding do not matter.
  EXPECT_EQ(get->text().substr(get->text().size() - 12), "speed (0x12)");
  EXPECT_EQ(cast->text().substr(cast->text().size() - 12), "Robot (0x1c)");
  const VmfPatchTable& fields = code.patchList(CodeStream::kFieldPatches);
  ASSERT_EQ(fields.mEntries.size(), 2u);
  // A patch points at the operand, one byte past the opcode. The instructions start at 0x10, 0x13
  // and 0x16, which gives 0x11 for the get, 0x14 for the method and 0x17 for the set.
  EXPECT_EQ(fields.mEntries[0].mOffset, 0x11u);
  EXPECT_EQ(fields.mEntries[1].mOffset, 0x17u);
  EXPECT_EQ(fields.mEntries[1].mValue, 0x1c);
  ASSERT_EQ(code.patchList(CodeStream::kMethodPatches).mEntries.size(), 1u);
  EXPECT_EQ(code.patchList(CodeStream::kMethodPatches).mEntries[0].mOffset, 0x14u);

  // A member of no class is not patched.
  auto local = new VarSymbol("local", integer, 0);
  CodeStream other;
  other.append(OPCODE_GETIFIELD->make(local, nullptr))->addPatches(other);
  EXPECT_TRUE(other.patchList(CodeStream::kFieldPatches).mEntries.empty());
}

TEST_F(Instructions, MethodLabelsSetTheCodeOffset) {
  auto go = new UserProcSymbol("go", nullptr, 0, new GeneralSymbolTable);
  CodeStream code;
  code.append(OPCODE_NOP->make(nullptr, nullptr));
  code.append(std::make_unique<MethodLabel>(go));
  code.assignOffsets();
  // The NOP takes byte 0, so the label falls at 1 and assignOffsets passes that on to the
  // procedure.
  EXPECT_EQ(go->getCodeOffset(), 1u);
  OpLabel second;
  // The method label has already taken $L1 from the shared counter.
  EXPECT_EQ(second.getName(), "$L2");
  OpCode::resetCounters();
  EXPECT_EQ(OpLabel().getName(), "$L1");
}

// The compiler's prototypes against the machine's own description of every
// opcode value: the same numbers, mnemonics and lengths, and every defined
// instruction either made by a prototype or one of the few the compiler
// writes otherwise or never.
TEST(InstructionPrototypes, EveryInstructionAgreesWithTheMachine) {
  std::set<int> made;
  for (int i = 0; i < kInstructionPrototypeCount; ++i) {
    const OpCode* op = instructionPrototypes()[i];
    SCOPED_TRACE(op->getMnemonic());
    // insert reports false for a number already present, so two prototypes with the same opcode
    // fail here.
    EXPECT_TRUE(made.insert(op->getNumber()).second);
    const OpcodeInfo& machine = OpcodeInfo::lookup(op->getNumber());
    // An undefined opcode ends the test at once, since there would be no mnemonic or length to
    // compare.
    ASSERT_TRUE(machine.isDefined());
    EXPECT_STREQ(op->getMnemonic(), machine.getMnemonic());
    // A constant load of index 0 takes its one-byte-index form.
    const bool load = op == OPCODE_LDIC2 || op == OPCODE_LDFC2 || op == OPCODE_LDSC2;
    EXPECT_EQ(static_cast<int32_t>(op->size()), load ? machine.getLength() - 1 : machine.getLength());
    if (i > 0) {
      // Prototypes stand in strictly rising order of opcode number.
      EXPECT_LT(instructionPrototypes()[i - 1]->getNumber(), op->getNumber());
    }
  }
  // The one-byte-index loads, written by their long forms' prototypes, and
  // the instructions the compiler has no use for.
  const std::set<std::string> writtenOtherwise = {"LDIC1", "LDFC1", "LDSC1", "NEWARRAY", "TRY", "CATCH"};
  std::set<std::string> notMade;
  // Goes through each value an opcode byte can have, to catch instructions the machine defines but
  // no prototype makes.
  for (int value = 0; value < 256; ++value) {
    const OpcodeInfo& machine = OpcodeInfo::lookup(value);
    if (machine.isDefined() && made.count(value) == 0) notMade.insert(machine.getMnemonic());
    if (!machine.isDefined()) {
      EXPECT_EQ(made.count(value), 0u) << value;
    }
  }
  EXPECT_EQ(notMade, writtenOtherwise);
  EXPECT_STREQ(OpcodeInfo::lookup(OPCODE_LDIC2->shortNumber()).getMnemonic(), "LDIC1");
  EXPECT_STREQ(OpcodeInfo::lookup(OPCODE_LDFC2->shortNumber()).getMnemonic(), "LDFC1");
  EXPECT_STREQ(OpcodeInfo::lookup(OPCODE_LDSC2->shortNumber()).getMnemonic(), "LDSC1");
  for (const int shortForm : {OPCODE_LDIC2->shortNumber(), OPCODE_LDFC2->shortNumber(), OPCODE_LDSC2->shortNumber()}) {
    // One byte of opcode and one of index.
    EXPECT_EQ(OpcodeInfo::lookup(shortForm).getLength(), 2);
  }
  // The comment prototype shares number 0 with NOP but writes nothing.
  EXPECT_EQ(OPCODE_COMMENT->getNumber(), 0);
  std::ostringstream out;
  ChuffOStream stream(out);
  EXPECT_TRUE(OPCODE_COMMENT->VMF(stream));
  EXPECT_TRUE(OPCODE_NOP->VMF(stream));
  // Two instructions were written but only one zero byte came out: the NOP's.
  EXPECT_EQ(out.str(), std::string(1, '\0'));
}

}  // namespace
