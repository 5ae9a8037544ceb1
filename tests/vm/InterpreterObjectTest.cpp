#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/InterpreterTestFixture.h"
#include "vm/PoolManager.h"
#include "vm/PoolReference.h"
#include "vm/VmHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the code and answers whether it aborted naming the condition.
class InterpreterObjectTest : public InterpreterTest {
protected:
  bool abortsWith(const Assembler& code, const std::string& condition) {
    log.clear();
    const int32_t state = run(code);
    stack().clear();
    return state == EXIT_ABORT && log.contains("'" + condition + "'");
  }

  qvtest::LogCapture log{"e"};
};

}  // namespace

TEST_F(InterpreterObjectTest, NewObjectSetsEachFieldByItsType) {
  const int32_t number =
      addProbeClass({{"i", VMINT}, {"f", VMFLOAT}, {"s", VMSTRING}, {"b", VMBOOL}, {"a", VMARRAY}, {"h", VMHANDLER}});
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_B2CPUSH, static_cast<uint16_t>(number)).op(OPCODE_NEWOBJ).op(OPCODE_EXIT)));
  ASSERT_TRUE(top().isObject());
  const VmData object = top();
  EXPECT_EQ("0", object[0].toString());
  EXPECT_EQ("0f", object[1].toString());
  EXPECT_TRUE(object[2].isa(VMSTRING));
  EXPECT_STREQ("", object[2].c_str());
  EXPECT_EQ("0", object[3].toString());
  EXPECT_TRUE(object[4].isNull());
  EXPECT_TRUE(object[5].isNull());
  stack().clear();

  stack().push(VmData(3));
  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_NEWOBJ).op(OPCODE_EXIT), "v.isa(VMCLASS)"));
  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_GETCLASS), "0 == \"Don't use getclass!\""));
}

TEST_F(InterpreterObjectTest, FieldsAreReadAndWrittenByNumber) {
  const int32_t number = addProbeClass({{"x", VMINT}, {"y", VMINT}});
  const VmData object = newObject(*program.code().getClassAt(number));
  stack().push(object);
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_BIPUSH, 5)
                                 .op(OPCODE_SWAP)
                                 .op16(OPCODE_SETIFIELD, 1)
                                 .op16(OPCODE_GETSFIELD, 1)
                                 .op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"5"}, stackText());
  EXPECT_EQ(5, object[1].getPayload());
  stack().clear();

  stack().push(VmData());
  EXPECT_TRUE(abortsWith(Assembler().op16(OPCODE_GETIFIELD, 0).op(OPCODE_EXIT), "! TheStack.top().isNull()"));
  stack().push(VmData(1));
  stack().push(VmData());
  EXPECT_TRUE(abortsWith(Assembler().op16(OPCODE_SETOFIELD, 0).op(OPCODE_EXIT), "! dest.isNull()"));
  stack().push(object);
  EXPECT_TRUE(abortsWith(Assembler().op16(OPCODE_GETFFIELD, 2).op(OPCODE_EXIT), "index < getItemCount()"));
  stack().push(VmData(7));
  EXPECT_TRUE(abortsWith(Assembler().op16(OPCODE_GETIFIELD, 0).op(OPCODE_EXIT), "object of a live machine"));
}

TEST_F(InterpreterObjectTest, AFieldOfAnObjectMovesTheCountsItsInstructionMoves) {
  const int32_t number = addProbeClass({{"x", VMINT}, {"s", VMSTRING}});
  const VmData object = newObject(*program.code().getClassAt(number));
  const PoolManager& pool = vm.getHeap().getPool();
  const PoolReference ref = object.getReference();
  const VmData text = object[1];
  const int32_t objectCount = pool.countOf(ref);
  const int32_t textCount = pool.countOf(text.getReference());
  // Read from an object held elsewhere too: the string, with a count of its
  // own, replaces the object, whose count goes back.
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_GETSFIELD, 1).op(OPCODE_EXIT)));
  ASSERT_EQ(1, stack().depth());
  EXPECT_EQ(text.getReference(), top().getReference());
  EXPECT_EQ(objectCount, pool.countOf(ref));
  EXPECT_EQ(textCount + 1, pool.countOf(text.getReference()));
  stack().clear();
  EXPECT_EQ(textCount, pool.countOf(text.getReference()));

  // Written: a number over a number, and a new string over the old one,
  // whose count the store gives back.
  stack().push(VmData(7));
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_SETIFIELD, 0).op(OPCODE_EXIT)));
  EXPECT_EQ(0, stack().depth());
  EXPECT_EQ(7, object[0].getPayload());
  EXPECT_EQ(objectCount, pool.countOf(ref));
  stack().push(VmData(vm, "new"));
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_SETSFIELD, 1).op(OPCODE_EXIT)));
  EXPECT_EQ(0, stack().depth());
  const VmData stored = object[1];
  EXPECT_STREQ("new", stored.c_str());
  EXPECT_EQ(2, pool.countOf(stored.getReference()));  // the field's and this copy's
  EXPECT_EQ(textCount - 1, pool.countOf(text.getReference()));
  EXPECT_EQ(objectCount, pool.countOf(ref));

  // Held by the stack alone, the object is freed by the read, its field's
  // value left on the stack.
  const int32_t used = pool.getUsed();
  {
    VmData alone = newObject(*program.code().getClassAt(number));
    stack().push(std::move(alone));
  }
  const int32_t withObject = pool.getUsed();
  EXPECT_LT(used, withObject);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_GETIFIELD, 0).op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"0"}, stackText());
  EXPECT_GT(withObject, pool.getUsed());
  stack().clear();
}

TEST_F(InterpreterObjectTest, AnObjectInItsOwnFieldKeepsOneCountPerHolder) {
  // The object stored into its own field, read back through it, compared
  // with it and stored over itself: each holder (this copy, the field, the
  // stack's slots) keeps exactly one count, whichever way each instruction
  // runs.
  const int32_t number = addProbeClass({{"o", VMUNKNOWN}});
  const VmData object = newObject(*program.code().getClassAt(number));
  const PoolManager& pool = vm.getHeap().getPool();
  const PoolReference ref = object.getReference();
  const int32_t alone = pool.countOf(ref);
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    std::vector<std::string> stack;
    int32_t held;  // counts beyond this copy's once the stack is cleared
  };
  const Case cases[] = {
      {"stored into its own field", Assembler().op(OPCODE_DUP).op16(OPCODE_SETOFIELD, 0).op(OPCODE_EXIT).bytes(), {}, 1},
      {"read through its own field", Assembler().op16(OPCODE_GETOFIELD, 0).op16(OPCODE_GETOFIELD, 0).op(OPCODE_EXIT).bytes(),
       {"object"}, 1},
      {"compared with its field", Assembler().op(OPCODE_DUP).op16(OPCODE_GETOFIELD, 0).op(OPCODE_OCMP).op(OPCODE_EXIT).bytes(),
       {"0"}, 1},
      {"its field stored over itself",
       Assembler().op(OPCODE_DUP).op16(OPCODE_GETOFIELD, 0).op(OPCODE_SWAP).op16(OPCODE_SETOFIELD, 0).op(OPCODE_EXIT).bytes(),
       {}, 1},
      {"its field cleared", Assembler().op(OPCODE_LDOCONST_NULL).op(OPCODE_SWAP).op16(OPCODE_SETOFIELD, 0).op(OPCODE_EXIT).bytes(),
       {}, 0},
  };
  // With the heap logging, every instruction takes its full way.
  for (const bool logged : {false, true}) {
    qvtest::LogCapture log("e");
    vm.getHeap().setLogging(logged);
    for (const Case& c : cases) {
      stack().push(object);
      EXPECT_EQ(EXIT_NORMAL, run(c.code)) << c.what << (logged ? ", logged" : "");
      std::vector<std::string> shown;
      for (const VmData* it = stack().begin(); it != stack().end(); ++it) {
        shown.push_back(it->isObject() ? "object" : it->toString());
        if (it->isObject()) {
          EXPECT_EQ(ref, it->getReference()) << c.what;
        }
      }
      EXPECT_EQ(c.stack, shown) << c.what << (logged ? ", logged" : "");
      stack().clear();
      EXPECT_EQ(alone + c.held, pool.countOf(ref)) << c.what << (logged ? ", logged" : "");
    }
    vm.getHeap().setLogging(false);
  }
}

TEST_F(InterpreterObjectTest, AnObjectComparisonGivesBackTheCountsOfBothValues) {
  const int32_t number = addProbeClass({{"x", VMINT}});
  const VmClass& cls = *program.code().getClassAt(number);
  const PoolManager& pool = vm.getHeap().getPool();
  const VmData kept = newObject(cls);
  const VmData other = newObject(cls);
  const int32_t keptCount = pool.countOf(kept.getReference());
  const int32_t otherCount = pool.countOf(other.getReference());
  const int32_t used = pool.getUsed();
  // Each value pushed by the test (a count of its own); "alone" an object
  // only the stack holds, pushed twice where both sides name it.
  enum Side { kNull, kKept, kOther, kAlone };
  struct Case {
    Side left;
    Side right;
    int32_t result;
  };
  const Case cases[] = {{kNull, kNull, 0},  {kKept, kNull, 1},  {kNull, kKept, 1},   {kKept, kKept, 0},
                        {kKept, kOther, 1}, {kAlone, kNull, 1}, {kAlone, kAlone, 0}, {kAlone, kKept, 1}};
  for (const Case& c : cases) {
    {
      const VmData alone = newObject(cls);
      for (const Side side : {c.left, c.right}) {
        stack().push(side == kNull ? VmData() : side == kKept ? kept : side == kOther ? other : alone);
      }
    }
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_OCMP).op(OPCODE_EXIT))) << c.left << " " << c.right;
    EXPECT_EQ(std::vector<std::string>{std::to_string(c.result)}, stackText()) << c.left << " " << c.right;
    EXPECT_EQ(keptCount, pool.countOf(kept.getReference())) << c.left << " " << c.right;
    EXPECT_EQ(otherCount, pool.countOf(other.getReference())) << c.left << " " << c.right;
    // The object only the stack held is freed with its last count.
    EXPECT_EQ(used, pool.getUsed()) << c.left << " " << c.right;
    stack().clear();
  }
}

TEST_F(InterpreterObjectTest, AReferenceReadOrWrittenMovesTheCountsItsInstructionMoves) {
  const int32_t number = addProbeClass({{"x", VMINT}, {"s", VMSTRING}});
  const VmData object = newObject(*program.code().getClassAt(number));
  const PoolManager& pool = vm.getHeap().getPool();
  const VmData text = object[1];
  const int32_t textCount = pool.countOf(text.getReference());
  const int32_t objectCount = pool.countOf(object.getReference());
  const Assembler fieldRef = Assembler().op(OPCODE_DUP).op16(OPCODE_LDRFIELD, 1).op(OPCODE_SWAP).op(OPCODE_POP);
  // Read: the string, with a count of its own, replaces the reference.
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler(fieldRef).op(OPCODE_GETSREF).op(OPCODE_EXIT)));
  ASSERT_EQ(1, stack().depth());
  EXPECT_EQ(text.getReference(), top().getReference());
  EXPECT_EQ(textCount + 1, pool.countOf(text.getReference()));
  // The field's reference holds no count of the object.
  EXPECT_EQ(objectCount, pool.countOf(object.getReference()));
  stack().clear();
  // Written over a number: the value's count moves into the item.
  const VmData other(vm, "other");
  stack().push(other);
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_LDRFIELD, 0).op(OPCODE_SETSREF).op(OPCODE_EXIT)));
  EXPECT_EQ(0, stack().depth());
  EXPECT_EQ(2, pool.countOf(other.getReference()));
  // And over it again: the string goes back to this copy's count alone.
  stack().push(VmData(3));
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_LDRFIELD, 0).op(OPCODE_SETIREF).op(OPCODE_EXIT)));
  EXPECT_EQ(3, object[0].getPayload());
  EXPECT_EQ(1, pool.countOf(other.getReference()));
  EXPECT_EQ(textCount, pool.countOf(text.getReference()));
  EXPECT_EQ(objectCount, pool.countOf(object.getReference()));
}

TEST_F(InterpreterObjectTest, ReferencesReadAndWriteFieldsAndElements) {
  const int32_t number = addProbeClass({{"x", VMINT}, {"y", VMINT}});
  const VmData object = newObject(*program.code().getClassAt(number));
  stack().push(object);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_BIPUSH, 9)
                                 .op(OPCODE_SWAP)
                                 .op16(OPCODE_LDRFIELD, 1)
                                 .op(OPCODE_DUP)
                                 .op8(OPCODE_BUBBLE, 2)
                                 .op(OPCODE_SWAP)
                                 .op(OPCODE_SETIREF)
                                 .op(OPCODE_GETOREF)
                                 .op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"9"}, stackText());
  EXPECT_EQ(9, object[1].getPayload());
  stack().clear();

  // Element 1 is the first; 0 and size + 1 are refused.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_BIPUSH, 3)
                                 .op(OPCODE_NEWIARRAY)
                                 .op(OPCODE_DUP)
                                 .op8(OPCODE_BIPUSH, 11)
                                 .op(OPCODE_SWAP)
                                 .op(OPCODE_LDICONST_1)
                                 .op(OPCODE_SWAP)
                                 .op(OPCODE_LDRENTRY)
                                 .op(OPCODE_SETFREF)
                                 .op(OPCODE_EXIT)));
  const VmData array = top();
  EXPECT_EQ(11, array[0].getPayload());
  EXPECT_EQ(0, array[1].getPayload());
  stack().clear();
  for (int32_t index : {0, 4}) {
    stack().push(VmData(index));
    stack().push(array);
    EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_LDRENTRY).op(OPCODE_EXIT), "(offset >= 1) && (offset <= arraySize)"));
  }
  stack().push(VmData(1));
  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_GETIREF).op(OPCODE_EXIT), "poolIdx.isa(VMPOOLINDEX)"));
}

TEST_F(InterpreterObjectTest, ArraysOfEachElementType) {
  struct Case {
    Opcode opcode;
    const char* element;
  } cases[] = {
      {OPCODE_NEWIARRAY, "0"},
      {OPCODE_NEWFARRAY, "0f"},
      {OPCODE_NEWARRAY, "NULL object"},
      {OPCODE_NEWOARRAY, "NULL object"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_BIPUSH, 2).op(c.opcode).op(OPCODE_DUP).op(OPCODE_ARRAYLENGTH).op(OPCODE_EXIT)));
    EXPECT_EQ(2, top().getPayload());
    stack().drop();
    EXPECT_EQ(c.element, top()[1].toString());
    stack().clear();
  }
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op8(OPCODE_BIPUSH, 2).op(OPCODE_NEWSARRAY).op(OPCODE_EXIT)));
  EXPECT_STREQ("", top()[0].c_str());
  EXPECT_NE(top()[0].getPayload(), top()[1].getPayload());
  stack().clear();

  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_LDICONST_M1).op(OPCODE_NEWIARRAY).op(OPCODE_EXIT), "count >= 0"));
  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_LDFCONST_1).op(OPCODE_NEWIARRAY).op(OPCODE_EXIT), "data.isa(VMINT)"));
  EXPECT_TRUE(abortsWith(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_ARRAYLENGTH).op(OPCODE_EXIT), "temp1.isa(VMARRAY)"));
  // More elements than the heap holds.
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_B2IPUSH, 0x7FFF).op(OPCODE_DUP).op(OPCODE_IMUL).op(OPCODE_NEWARRAY).op(OPCODE_EXIT)));
}

TEST_F(InterpreterObjectTest, DowncastChecksTheClassChain) {
  VmClass& base = program.addClass("Base", {}, {});
  const int32_t baseNumber = program.lastClassNumber();
  VmClass& derived = program.addClass("Derived", {}, {}, &base);
  const int32_t derivedNumber = program.lastClassNumber();
  const VmData baseObject = newObject(base);
  const VmData derivedObject = newObject(derived);

  stack().push(VmData());
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_DOWNCAST, static_cast<uint16_t>(derivedNumber)).op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"NULL object"}, stackText());
  EXPECT_EQ("", log.text());
  stack().clear();

  stack().push(derivedObject);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_DOWNCAST, static_cast<uint16_t>(baseNumber)).op(OPCODE_EXIT)));
  EXPECT_EQ(1, stack().depth());
  stack().clear();

  vm.getCallStack().push(0, program.get());
  stack().push(baseObject);
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_DOWNCAST, static_cast<uint16_t>(derivedNumber)).op(OPCODE_EXIT)));
  EXPECT_TRUE(log.contains("VirtualMachine::run: OPCODE_DOWNCAST (to class Derived) failed for Object: VM="));
  EXPECT_TRUE(log.contains("EXIT_ABORT: Clearing operand stack and call stack...\n"));
  EXPECT_TRUE(stack().isEmpty());
  EXPECT_TRUE(vm.getCallStack().isEmpty());

  log.clear();
  stack().push(VmData(4));
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_DOWNCAST, static_cast<uint16_t>(baseNumber)).op(OPCODE_EXIT)));
  EXPECT_TRUE(log.contains("OPCODE_DOWNCAST: VmData is not an object!\n"));
}

TEST_F(InterpreterObjectTest, StringOpcodes) {
  program.code().getStringConsts() = {"abc", "def", "defgh"};
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_BIPUSH, 10)
                                 .op(OPCODE_NEWSTRING)
                                 .op(OPCODE_DUP)
                                 .op(OPCODE_STRINGLENGTH)
                                 .op(OPCODE_SWAP)
                                 .op(OPCODE_DUP)
                                 .op(OPCODE_GETCAPACITY)
                                 .op(OPCODE_SWAP)
                                 .op(OPCODE_EXIT)));
  ASSERT_EQ(3, stack().depth());
  const VmData holder = top();
  EXPECT_EQ(0, stack().begin()[0].getPayload());
  EXPECT_GE(stack().begin()[1].getPayload(), 10);
  stack().clear();

  // APPENDSTRING changes the string in place, for every holder.
  stack().push(holder);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_LDSC1, 0)
                                 .op(OPCODE_APPENDSTRING)
                                 .op8(OPCODE_LDSC1, 1)
                                 .op(OPCODE_APPENDSTRING)
                                 .op(OPCODE_EXIT)));
  EXPECT_STREQ("abcdef", holder.c_str());
  EXPECT_EQ(holder, top());
  stack().clear();

  EXPECT_TRUE(abortsWith(Assembler()
                             .op8(OPCODE_BIPUSH, 5)
                             .op(OPCODE_NEWSTRING)
                             .op8(OPCODE_LDSC1, 0)
                             .op(OPCODE_APPENDSTRING)
                             .op8(OPCODE_LDSC1, 2)
                             .op(OPCODE_APPENDSTRING)
                             .op(OPCODE_EXIT),
                         "sLen+dLen <= dest.getStringCapacity()"));

  // SETCHAR keeps the low eight bits; GETCHAR reads bytes as signed.
  for (int i = 0; i < 3; ++i) stack().push(holder);
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op(OPCODE_LDICONST_1)
                                 .op16(OPCODE_B2IPUSH, 321)
                                 .op(OPCODE_SETCHAR)
                                 .op(OPCODE_LDICONST_0)
                                 .op16(OPCODE_B2IPUSH, 200)
                                 .op(OPCODE_SETCHAR)
                                 .op(OPCODE_LDICONST_0)
                                 .op(OPCODE_GETCHAR)
                                 .op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"-56"}, stackText());
  EXPECT_EQ('A', holder.c_str()[1]);
  stack().clear();
}

TEST_F(InterpreterObjectTest, AConcatenationLeavesTheBytesAndCountsOfItsInstructionsOneByOne) {
  // "a & b" as it compiles once b, b's length and a are on the stack. The
  // buffer's bytes past the text (question marks, zeros) are GETCHAR's to
  // read; a length on the stack that is not b's own makes the buffer
  // larger, or too small, or of a negative size.
  program.code().getStringConsts() = {"", "x", "abcdef", "abcdefghijklmno"};
  struct Case {
    uint8_t a;
    uint8_t b;
    int8_t bLength;
    int32_t exit;
  };
  const Case cases[] = {{2, 1, 1, EXIT_NORMAL},  {3, 1, 1, EXIT_NORMAL},  {0, 0, 0, EXIT_NORMAL},
                        {2, 0, 0, EXIT_NORMAL},  {1, 2, 6, EXIT_NORMAL},  {3, 1, 5, EXIT_NORMAL},
                        {0, 3, 15, EXIT_NORMAL}, {3, 2, -6, EXIT_ABORT},  {2, 1, -20, EXIT_ABORT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.bLength));
    Assembler code;
    code.op8(OPCODE_LDSC1, c.b).op8(OPCODE_BIPUSH, static_cast<uint8_t>(c.bLength)).op8(OPCODE_LDSC1, c.a);
    code.op(OPCODE_SWAP).op8(OPCODE_RDUP, 1).op(OPCODE_STRINGLENGTH).op(OPCODE_IADD).op(OPCODE_NEWSTRING);
    code.op(OPCODE_SWAP).op(OPCODE_APPENDSTRING).op(OPCODE_SWAP).op(OPCODE_APPENDSTRING).op(OPCODE_EXIT);
    struct Outcome {
      int32_t exit;
      int64_t instructions;
      std::string bytes;  // the whole buffer
      int32_t reference;
      int32_t used;
    };
    Outcome outcomes[2];
    // One by one (heap logging runs every instruction on its own), then as
    // the plan groups them.
    for (const bool single : {true, false}) {
      Outcome& outcome = outcomes[single ? 0 : 1];
      vm.getHeap().setLogging(single);
      const int64_t before = program.code().getTotalInstructions();
      outcome.exit = run(code);
      vm.getHeap().setLogging(false);
      outcome.instructions = program.code().getTotalInstructions() - before;
      if (outcome.exit == EXIT_NORMAL && stack().depth() == 1 && top().isa(VMSTRING)) {
        outcome.bytes.assign(top().c_str(), static_cast<size_t>(top().getStringCapacity()) + 1);
        outcome.reference = top().getPayload();
      }
      outcome.used = vm.getHeap().getAllocatedSize();
      stack().clear();
      vm.getCallStack().clear();
    }
    EXPECT_EQ(c.exit, outcomes[0].exit);
    EXPECT_EQ(outcomes[0].exit, outcomes[1].exit);
    EXPECT_EQ(outcomes[0].instructions, outcomes[1].instructions);
    EXPECT_EQ(outcomes[0].bytes, outcomes[1].bytes);
    EXPECT_EQ(outcomes[0].reference, outcomes[1].reference);
    EXPECT_EQ(outcomes[0].used, outcomes[1].used);
  }
}

// Only damaged code reads or writes a character outside its string: the run
// ends with the check that failed, and the game goes on (no assertion, which
// would end it).
TEST_F(InterpreterObjectTest, ACharacterOutsideTheStringEndsTheRun) {
  qvtest::AssertRecorder asserts;
  const VmData text(vm, "abc");
  struct Case {
    Opcode opcode;
    int32_t index;
    const char* condition;
  } cases[] = {
      {OPCODE_GETCHAR, -1, "index >= 0"},
      {OPCODE_GETCHAR, 1000, "index < getStringCapacity()"},
      {OPCODE_SETCHAR, -1, "index >= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    stack().push(text);
    stack().push(VmData(c.index));
    if (c.opcode == OPCODE_SETCHAR) stack().push(VmData(static_cast<int32_t>('x')));
    EXPECT_TRUE(abortsWith(Assembler().op(c.opcode).op(OPCODE_EXIT), c.condition));
  }
  EXPECT_EQ(0u, asserts.count());
  EXPECT_STREQ("abc", text.c_str());
}

TEST_F(InterpreterObjectTest, RetiredStringOpcodesAlwaysFail) {
  struct Case {
    Opcode opcode;
    const char* condition;
  } cases[] = {
      {OPCODE_SETCAPACITY, "0 == \"The SETCAPACITY opcode doesn't work!\""},
      {OPCODE_DUPSTRING, "0 == \"The DUPSTRING opcode is obsolete! Don't use it!\""},
      {OPCODE_GETSUBSTRING, "0 == \"Don't use getsubstring!\""},
      {OPCODE_COPYSUBSTRING, "0 == \"Don't use copysubstring!\""},
  };
  for (const Case& c : cases) EXPECT_TRUE(abortsWith(Assembler().op(c.opcode).op(OPCODE_EXIT), c.condition)) << c.condition;
}

TEST_F(InterpreterObjectTest, AFieldAddedToOrLessALocalEndsAsItsInstructionsOneByOne) {
  // "x = x + a" and "x = x - a" of the object's field, as methods compile
  // them, with the object and a in the frame's fields 0 and 1.
  program.addClass("Probe.update", {{"", VMUNKNOWN}, {"a", VMINT}}, {});
  const uint16_t frame = static_cast<uint16_t>(program.lastClassNumber());
  std::vector<vmtest::MethodSpec> methods;
  for (const Opcode operation : {OPCODE_IADD, OPCODE_ISUB}) {
    Assembler method;
    method.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
    method.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 0).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 1);
    method.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, 0).op16(OPCODE_GETIFIELD, 0);
    method.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 1).op(operation);
    method.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, 0).op16(OPCODE_SETIFIELD, 0).op(OPCODE_EXIT);
    methods.push_back({operation == OPCODE_IADD ? "add" : "subtract", program.addCode(method)});
  }
  VmClass& cls = program.addClass("Probe", {{"x", VMINT}}, methods);
  VmData object = newObject(cls);
  const int32_t count = vm.getHeap().getPool().getRefCount(object.getReference());

  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t method;
    int32_t x;
    int32_t a;
    int32_t result;
  };
  const Case cases[] = {{0, 5, 3, 8}, {1, 5, 3, 2}, {0, kMost, 1, kLeast}, {1, kLeast, 1, kMost}};
  // One by one (heap logging runs every instruction on its own), then as
  // the plan groups them.
  for (const bool single : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(single) + " " + std::to_string(c.method) + " " + std::to_string(c.x));
      object[0] = VmData(c.x);
      vm.getHeap().setLogging(single);
      vm.getStackOps().pushInt(c.a);
      const int64_t before = program.code().getTotalInstructions();
      EXPECT_EQ(EXIT_NORMAL, vmtest::callMethod(vm, object, c.method));
      vm.getHeap().setLogging(false);
      EXPECT_EQ(17, program.code().getTotalInstructions() - before);
      EXPECT_EQ(c.result, object[0].getPayload());
      EXPECT_EQ(0, stack().depth());
      vm.getCallStack().clear();
      EXPECT_EQ(count, vm.getHeap().getPool().getRefCount(object.getReference()));
    }
  }
}

TEST_F(InterpreterObjectTest, ALocalUpdatedByAnotherAndAConstantEndsAsItsInstructionsOneByOne) {
  // "s = s + a op k" and "s = s - a op k" as methods compile them, with a
  // and s in the frame's fields 1 and 2, and the same without the store
  // (both values left on the stack), for every operation a constant is
  // taken into, with constants that wrap and divisors that fail.
  program.addClass("Probe.update", {{"", VMUNKNOWN}, {"a", VMINT}, {"s", VMINT}}, {});
  const uint16_t frame = static_cast<uint16_t>(program.lastClassNumber());
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  struct Case {
    Opcode operation;
    int8_t constant;  // pushed by ldiconst_m1, _0, _1 or bipush
    Opcode sum;       // OPCODE_NOP: no store
    int32_t a;
    int32_t s;
    bool byte = false;  // bipush even for -1, 0 and 1, as only hand-made code has it
  };
  const Case cases[] = {{OPCODE_IREM, 7, OPCODE_IADD, 23, 5},        {OPCODE_IREM, 7, OPCODE_ISUB, -23, 5},
                        {OPCODE_IADD, 1, OPCODE_IADD, kMost, 0},     {OPCODE_ISUB, -1, OPCODE_IADD, kMost, 1},
                        {OPCODE_IMUL, 100, OPCODE_ISUB, kMost, kLeast}, {OPCODE_ICMP, 0, OPCODE_IADD, 4, kMost},
                        {OPCODE_IREM, 0, OPCODE_IADD, 4, 1},         {OPCODE_IREM, -1, OPCODE_IADD, kLeast, 1},
                        {OPCODE_IREM, 7, OPCODE_NOP, 23, 5},         {OPCODE_IMUL, -1, OPCODE_NOP, kLeast, 2},
                        {OPCODE_IREM, -7, OPCODE_IADD, kLeast, 1},   {OPCODE_IREM, 100, OPCODE_IADD, 99, kMost},
                        {OPCODE_IREM, 0, OPCODE_IADD, 4, 1, true},   {OPCODE_IREM, -1, OPCODE_IADD, kLeast, 1, true}};
  std::vector<vmtest::MethodSpec> methods;
  for (const Case& c : cases) {
    Assembler method;
    method.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
    method.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 0).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 1);
    method.op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 2);
    method.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 2).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 1);
    if (c.byte || c.constant < -1 || c.constant > 1) {
      method.op8(OPCODE_BIPUSH, static_cast<uint8_t>(c.constant));
    } else {
      method.op(c.constant == -1 ? OPCODE_LDICONST_M1 : c.constant == 0 ? OPCODE_LDICONST_0 : OPCODE_LDICONST_1);
    }
    method.op(c.operation);
    if (c.sum != OPCODE_NOP) method.op(c.sum).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 2);
    // The frame's s, then whatever the stack holds.
    method.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 2).op(OPCODE_EXIT);
    methods.push_back({"m" + std::to_string(methods.size()), program.addCode(method)});
  }
  VmClass& cls = program.addClass("Probe", {{"x", VMINT}}, methods);
  VmData object = newObject(cls);
  for (size_t m = 0; m < methods.size(); ++m) {
    const Case& c = cases[m];
    SCOPED_TRACE(m);
    struct Outcome {
      int32_t exit;
      int64_t instructions;
      std::vector<std::string> stack;
    };
    Outcome outcomes[2];
    // One by one (heap logging runs every instruction on its own), then as
    // the plan groups them; s and a are the method's arguments.
    for (const bool single : {true, false}) {
      Outcome& outcome = outcomes[single ? 0 : 1];
      vm.getHeap().setLogging(single);
      vm.getStackOps().pushInt(c.s);
      vm.getStackOps().pushInt(c.a);
      const int64_t before = program.code().getTotalInstructions();
      outcome.exit = vmtest::callMethod(vm, object, static_cast<int32_t>(m));
      vm.getHeap().setLogging(false);
      outcome.instructions = program.code().getTotalInstructions() - before;
      outcome.stack = stackText();
      stack().clear();
      vm.getCallStack().clear();
    }
    EXPECT_EQ(outcomes[0].exit, outcomes[1].exit);
    EXPECT_EQ(outcomes[0].instructions, outcomes[1].instructions);
    EXPECT_EQ(outcomes[0].stack, outcomes[1].stack);
  }
}

TEST_F(InterpreterObjectTest, AFrameFieldStoredTwiceByACalledMethodsFirstInstructionsReleasesTheFirstValue) {
  // "driver" calls "twice" on its object with the object twice below it;
  // twice stores both in its frame's field 1: the first store's count goes
  // with the second, and the frame's release gives back the other.
  program.addClass("Probe.twice", {{"", VMUNKNOWN}, {"o", VMUNKNOWN}}, {});
  const uint16_t frame = static_cast<uint16_t>(program.lastClassNumber());
  Assembler driver;
  driver.op(OPCODE_DUP).op(OPCODE_DUP).op(OPCODE_DUP).op16(OPCODE_INVOKE, 1);
  Assembler twice;
  twice.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
  twice.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 0);
  twice.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 1).op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 1);
  twice.op(OPCODE_EXIT);
  const int32_t driverAt = program.addCode(driver);
  VmClass& cls = program.addClass("Probe", {{"x", VMINT}}, {{"driver", driverAt}, {"twice", program.addCode(twice)}});
  const VmData object = newObject(cls);
  const int32_t count = vm.getHeap().getPool().getRefCount(object.getReference());
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single);
    vm.getHeap().setLogging(single);
    EXPECT_EQ(EXIT_NORMAL, vmtest::callMethod(vm, object, 0));
    vm.getHeap().setLogging(false);
    // The driver's object, and the frame's two fields.
    EXPECT_EQ(1, stack().depth());
    EXPECT_EQ(count + 3, vm.getHeap().getPool().getRefCount(object.getReference()));
    vm.getCallStack().clear();
    stack().clear();
    EXPECT_EQ(count, vm.getHeap().getPool().getRefCount(object.getReference()));
  }
}

TEST_F(InterpreterObjectTest, AStringsLengthFollowsEveryWayItsBytesAreWritten) {
  // STRINGLENGTH as the loop runs it, checked against the bytes themselves.
  const auto length = [this](const VmData& text) {
    stack().push(text);
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_STRINGLENGTH).op(OPCODE_EXIT)));
    const int32_t measured = top().getPayload();
    stack().clear();
    EXPECT_EQ(measured, static_cast<int32_t>(std::strlen(text.c_str())));
    return measured;
  };
  const auto append = [this](const VmData& dest, const VmData& source) {
    stack().push(dest);
    stack().push(source);
    EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_APPENDSTRING).op(OPCODE_EXIT)));
    stack().clear();
  };

  // "hello" then question marks up to 12, the first character zero.
  VmData buffer = vm.makeStringBuffer(12, "hello");
  EXPECT_EQ(length(buffer), 0);
  buffer.setChar(0, 'h');  // over the terminator: joined to the rest
  EXPECT_EQ(length(buffer), 12);
  buffer.setChar(5, '\0');
  EXPECT_EQ(length(buffer), 5);
  buffer.setChar(9, 'x');  // past the terminator
  EXPECT_EQ(length(buffer), 5);
  buffer.setChar(5, '!');
  EXPECT_EQ(length(buffer), 12);
  buffer.setChar(2, '\xff');
  EXPECT_EQ(length(buffer), 12);
  buffer.setChar(2, '\0');
  EXPECT_EQ(length(buffer), 2);

  // Appends in place, up to the block's full capacity.
  VmData dest = vm.makeStringBuffer(10, nullptr);
  ASSERT_EQ(dest.getStringCapacity(), 15);
  append(dest, VmData(vm, "abc"));
  EXPECT_EQ(length(dest), 3);
  append(dest, VmData(vm, "\xff"));
  EXPECT_EQ(length(dest), 4);
  append(dest, VmData(vm, "defghijklmn"));
  EXPECT_EQ(length(dest), 15);
  dest.setChar(14, '\0');
  EXPECT_EQ(length(dest), 14);

  // A concatenation's buffer, then a zero written into it.
  program.code().getStringConsts() = {"abc", "defg"};
  Assembler concatenation;
  concatenation.op8(OPCODE_LDSC1, 1).op(OPCODE_DUP).op(OPCODE_STRINGLENGTH).op8(OPCODE_LDSC1, 0);
  concatenation.op(OPCODE_SWAP).op8(OPCODE_RDUP, 1).op(OPCODE_STRINGLENGTH).op(OPCODE_IADD).op(OPCODE_NEWSTRING);
  concatenation.op(OPCODE_SWAP).op(OPCODE_APPENDSTRING).op(OPCODE_SWAP).op(OPCODE_APPENDSTRING).op(OPCODE_EXIT);
  ASSERT_EQ(EXIT_NORMAL, run(concatenation));
  VmData joined = top();
  stack().clear();
  EXPECT_STREQ(joined.c_str(), "abcdefg");
  EXPECT_EQ(length(joined), 7);
  joined.setChar(1, '\0');
  EXPECT_EQ(length(joined), 1);

  // A value stored through a pool index into a live string's item: an
  // integer's bits, whose type's bytes are 0xFF, end the text at byte 8.
  const VmData text(vm, "abcdefghijklmnopqrst");
  EXPECT_EQ(length(text), 20);
  VmData index(text.getPoolIndex() + 1);
  index.makePoolIndex(vm);
  VmData(0).storeToPool(index);
  EXPECT_EQ(length(text), 8);
}

TEST_F(InterpreterObjectTest, AForTestOverAReleasedStringsItemRunsAsOverANullOne) {
  // "rdup 1, rdup 3, getiref, icmp, iflt" over a pool index left to an item
  // of a string since released: the plan fuses it where the item reads as
  // an integer, which a free item never does. The second text's item 1
  // would read as integer 5.
  const std::string texts[] = {"abcdefghijklmnop", std::string("abcdefghij\xff\xff\x05", 13)};
  Assembler code;
  code.op8(OPCODE_RDUP, 1).op8(OPCODE_RDUP, 3).op(OPCODE_GETIREF).op(OPCODE_ICMP).jump(OPCODE_IFLT, "out");
  code.op(OPCODE_LDICONST_0).op(OPCODE_EXIT).label("out").op(OPCODE_LDICONST_1).op(OPCODE_EXIT);
  for (const std::string& text : texts) {
    struct Outcome {
      int32_t exit;
      std::vector<std::string> stack;
    } outcomes[2];
    for (const bool single : {false, true}) {
      VmData index;
      {
        const VmData released(vm, text);
        index = VmData(released.getPoolIndex() + 1);
        index.makePoolIndex(vm);
      }
      stack().push(index);
      stack().push(VmData(10));
      stack().push(VmData(1));
      vm.getHeap().setLogging(single);
      outcomes[single ? 1 : 0].exit = run(code);
      vm.getHeap().setLogging(false);
      outcomes[single ? 1 : 0].stack = stackText();
      stack().clear();
      vm.getCallStack().clear();
    }
    EXPECT_EQ(outcomes[0].exit, outcomes[1].exit) << text;
    EXPECT_EQ(outcomes[0].stack, outcomes[1].stack) << text;
  }
}
