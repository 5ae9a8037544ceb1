/*
 * Checks the eight-byte script value: how it is built, copied, compared, converted, printed and
 * indexed, and how the heap blocks behind it are counted and given back. The fixture owns a fresh
 * machine per test. A value that refers to a block carries its machine's id and a reference as
 * payload, so tests read the reference count and the used items from that machine's heap after
 * each step. Recorders for log lines and assertions stand in scope where a misuse is expected,
 * which lets a test go on to look at the state the refused call left behind.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class VmDataTest : public testing::Test {
protected:
  // Meaningful just for a value holding a reference into the fixture's own machine: the payload is
  // looked up in this heap's pool, whichever machine the value belongs to.
  int32_t refCount(const VmData& value) { return vm.getHeap().getPool().getRefCount(value.getReference()); }
  // Counts items of eight bytes, not blocks: an array of three empty strings is 3 + 3 = 6.
  int32_t used() { return vm.getHeap().getAllocatedSize(); }

  // Outlives the locals of a test body, so their destructors still find the machine and can give
  // their blocks back.
  VirtualMachine vm;
};

// Copies the bits rather than converting the number, so that 5 becomes a float whose payload is 5,
// not 5.0f. The equality test needs two values that differ in type alone.
VmData floatWithBits(int32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return VmData(f);
}

}  // namespace

TEST(VmDataLayout, IsEightBytesAndNullByDefault) {
  EXPECT_EQ(sizeof(VmData), 8u);
  VmData null;
  EXPECT_TRUE(null.isNull());
  EXPECT_EQ(null.getVMID(), 0);
  EXPECT_EQ(null.getType(), VMUNKNOWN);
  EXPECT_FALSE(null.holdsHeapReference());
  // The type by itself doesn't make a reference: a value built from VMSTRING alone has no block,
  // so nothing may be released for it.
  EXPECT_FALSE(VmData(VmType(VMSTRING)).holdsHeapReference());
}

// The table fits items = (length + 1) / 8 + 1 and capacity = items * 8 - 1. For "abcdefg" that is
// 8 / 8 + 1 = 2 items and 15 characters, although seven characters and a zero would fit in one
// item.
TEST_F(VmDataTest, StringsTakeItemsByLengthAndKeepRoomForTheTerminator) {
  struct Case {
    const char* text;
    int32_t items;
    int32_t capacity;
  } cases[] = {{"", 1, 7}, {"abcdef", 1, 7}, {"abcdefg", 2, 15}, {"abcdefghijklmno", 3, 23}};
  for (const Case& c : cases) {
    VmData text(vm, c.text);
    EXPECT_EQ(text.getItemCount(), c.items) << c.text;
    EXPECT_EQ(text.getStringCapacity(), c.capacity) << c.text;
    EXPECT_STREQ(text.c_str(), c.text);
    EXPECT_EQ(text.getVMID(), vm.getID());
    EXPECT_EQ(refCount(text), 1);
  }
  // Each string of the loop was released at the end of its round.
  EXPECT_EQ(used(), 0);
  // The explicit length keeps the zero inside the text. Two items show that nine characters were
  // counted; "with" alone would take one, yet c_str() readers stop at the inner zero.
  VmData fromString(vm, std::string("with\0zero", 9));
  EXPECT_EQ(fromString.getItemCount(), 2);
  EXPECT_STREQ(fromString.c_str(), "with");
}

TEST_F(VmDataTest, SetCharStopsAtTheCapacity) {
  qvtest::LogCapture log("e");
  VmData text(vm, "abc");
  VmData shared(text);
  EXPECT_TRUE(text.setChar(0, 'X'));
  // Copies share one block and setChar writes in place, so a change made through one holder shows
  // in the others.
  EXPECT_STREQ(shared.c_str(), "Xbc");
  EXPECT_TRUE(text.setChar(5, 'z'));  // behind the terminator
  EXPECT_STREQ(text.c_str(), "Xbc");
  // "abc" has one item, so indexes 0 to 6 can be written and byte 7 is kept for the terminator.
  EXPECT_TRUE(text.setChar(6, 'q'));
  EXPECT_TRUE(log.text().empty());
  EXPECT_FALSE(text.setChar(7, 'q'));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VmData::setChar(7, q): index is too large for string."});

  // Overwriting every character still leaves a terminator inside the block.
  VmData full(vm, "1234567");
  // Seven characters take two items, so the loop writes indexes 0 to 14 and byte 15 stays zero,
  // which gives the length of 15 below.
  for (int32_t i = 0; i < full.getStringCapacity(); ++i) EXPECT_TRUE(full.setChar(i, 'x'));
  EXPECT_EQ(std::strlen(full.c_str()), 15u);
}

TEST_F(VmDataTest, SetCharOnANonStringReportsEachStep) {
  qvtest::LogCapture log("e");
  VmData number(7);
  EXPECT_FALSE(number.setChar(0, 'a'));
  // One refused call leaves three lines, in this order: the text is asked for, then the capacity,
  // and then the index is turned down. The number itself is untouched.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Bad attempt to retrieve a c_str from VmData.cpp",
                                                   "Bad attempt to getStringCapacity from a nonstring in VmData.cpp",
                                                   "VmData::setChar(0, a): index is too large for string."}));
  EXPECT_EQ(static_cast<int32_t>(number), 7);
  qvtest::AssertRecorder asserts;
  VmData text(vm, "abc");
  // A negative index is a broken precondition and fires an assertion, unlike one that is too
  // large, which is just logged. Both return false and write nothing.
  EXPECT_FALSE(text.setChar(-1, 'a'));
  EXPECT_TRUE(asserts.fired("index >= 0"));
  EXPECT_STREQ(text.c_str(), "abc");
}

TEST_F(VmDataTest, CopiesAndAssignmentsKeepTheCountEqualToTheHolders) {
  VmData text(vm, "hello");
  {
    VmData copy(text);
    EXPECT_EQ(refCount(text), 2);
    VmData other(vm, "other");
    other = text;  // releases "other", adds to "hello"
    EXPECT_EQ(refCount(text), 3);
    // Self-assignment must not release the block before taking it again: with a sole holder that
    // would free the text being assigned.
    other = other;
    copy = text;   // the very same reference: nothing changes
    EXPECT_EQ(refCount(text), 3);
    other.setInt(4);
    EXPECT_EQ(refCount(text), 2);
    copy.setFloat(1.5f);
    EXPECT_EQ(refCount(text), 1);
    EXPECT_EQ(static_cast<float>(copy), 1.5f);
  }
  // Both inner values had turned into plain numbers by then, so their destructors had no count to
  // give back.
  EXPECT_EQ(refCount(text), 1);
  EXPECT_EQ(used(), 1);
  // The old block goes once its last holder is overwritten. "replaced" has eight characters and so
  // takes two items, which makes the total 2 and not 3.
  text.setString(vm, "replaced");
  EXPECT_STREQ(text.c_str(), "replaced");
  EXPECT_EQ(used(), 2);
}

TEST_F(VmDataTest, AssigningAValueFromInsideTheBlockBeingReleased) {
  VmData array(vm, VMARRAY, 1, VMSTRING);
  array[0].setString(vm, "kept");
  const int32_t before = used();
  // The array's only holder is overwritten with its own element.
  array = array[0];
  ASSERT_TRUE(array.isa(VMSTRING));
  EXPECT_STREQ(array.c_str(), "kept");
  EXPECT_EQ(refCount(array), 1);
  EXPECT_EQ(used(), before - 1);
}

TEST_F(VmDataTest, ArraysFillTheirItemsByElementType) {
  VmData ints(vm, VMARRAY, 2, VMINT);
  VmData floats(vm, VMARRAY, 2, VMFLOAT);
  VmData strings(vm, VMARRAY, 3, VMSTRING);
  VmData objects(vm, VMARRAY, 2, VmType(5));
  EXPECT_TRUE(ints[1].isa(VMINT));
  EXPECT_EQ(static_cast<int32_t>(ints[1]), 0);
  EXPECT_TRUE(floats[0].isa(VMFLOAT));
  EXPECT_EQ(static_cast<float>(floats[0]), 0.0f);
  // An element type that is a class id gives null elements; no objects are made for them.
  EXPECT_TRUE(objects[1].isNull());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(strings[i].isa(VMSTRING));
    EXPECT_STREQ(strings[i].c_str(), "");
    EXPECT_EQ(refCount(strings[i]), 1);
  }
  // Strings are changed in place, so elements sharing one empty string would all show a character
  // written to one of them.
  EXPECT_NE(strings[0].getReference(), strings[1].getReference());
  EXPECT_NE(strings[1].getReference(), strings[2].getReference());
  EXPECT_EQ(strings.getItemCount(), 3);
  EXPECT_EQ(VmData(7).getItemCount(), 0);
}

TEST_F(VmDataTest, AggregatesRefuseOtherTypesAndIndexesOutsideTheBlock) {
  qvtest::AssertRecorder asserts;
  VmData wrong(vm, VMINT, 3);
  EXPECT_TRUE(asserts.fired("(typ.isObject()) || (typ == VMARRAY)"));
  EXPECT_EQ(used(), 0);
  asserts.clear();
  // With an element type given, just VMARRAY is accepted. An object type passes the check of the
  // shorter form, but not this one.
  VmData notArray(vm, VmType(4), 2, VMINT);
  EXPECT_TRUE(asserts.fired("typ == VMARRAY"));

  asserts.clear();
  VmData array(vm, VMARRAY, 2);
  // Too large an index raises without an assertion; a negative one does both.
  EXPECT_THROW(array[2], VmInternalError);
  EXPECT_TRUE(asserts.assertions().empty());
  EXPECT_THROW(array[-1], VmInternalError);
  EXPECT_TRUE(asserts.fired("index >= 0"));
  asserts.clear();
  VmData text(vm, "abc");
  // A string has a block and an item count, but its items are raw characters, so it can't be
  // indexed as values.
  EXPECT_THROW(text[0], VmInternalError);
  EXPECT_TRUE(asserts.fired("(mType == VMARRAY) || (mType == VMHANDLER) || (mType.isObject())"));
}

TEST_F(VmDataTest, ValuesOutlivingTheirMachineAreDroppedQuietly) {
  auto other = std::make_unique<VirtualMachine>();
  auto text = std::make_unique<VmData>(*other, "orphan");
  VmData array(*other, VMARRAY, 2);
  array[0] = *text;
  const int16_t id = other->getID();
  // Values hold the machine's id, not a pointer, and look it up when needed. Once the lookup finds
  // nothing, counting gives 0 and releasing does nothing.
  other.reset();
  EXPECT_EQ(VirtualMachine::findByID(id), nullptr);
  EXPECT_EQ(text->findVM(), nullptr);
  EXPECT_EQ(text->getItemCount(), 0);
  text.reset();  // nothing to release
  array.setInt(1);
  EXPECT_EQ(static_cast<int32_t>(array), 1);

  qvtest::AssertRecorder asserts;
  // getVM() demands a live machine and asserts, while findVM() above returns null quietly. Code
  // that may meet an orphaned value needs the latter.
  EXPECT_EQ(VmData(VmType(VMINT)).getVM(), nullptr);
  EXPECT_TRUE(asserts.fired("found != mContainer.end()"));
}

TEST_F(VmDataTest, HandlersHoldTheirTargetAndCompareByContent) {
  VmData target(vm, VmType(3), 2);
  VmData second(vm, VmType(3), 2);
  // A handler is a block of two items: the target object, which it counts as a holder, and the
  // method id.
  VmData handler(vm, target, 4);
  EXPECT_EQ(refCount(target), 2);
  EXPECT_EQ(handler.getItemCount(), 2);
  EXPECT_EQ(handler[0], target);
  EXPECT_EQ(static_cast<int32_t>(handler[1]), 4);

  EXPECT_EQ(VmData(vm, target, 4), handler);
  // The second object has the same class and size, but is another reference, so the contents
  // differ.
  EXPECT_NE(VmData(vm, second, 4), handler);
  EXPECT_NE(VmData(vm, target, 5), handler);

  qvtest::AssertRecorder asserts;
  VmData(vm, VmData(1), 0);
  EXPECT_TRUE(asserts.fired("handlerThis.isObject()"));
}

TEST_F(VmDataTest, EqualityComparesMachineTypeAndPayload) {
  VmData text(vm, "same");
  EXPECT_EQ(VmData(5), VmData(5));
  EXPECT_NE(VmData(5), floatWithBits(5));
  // Floats are compared by their bits, so the two zeros differ although == on floats calls them
  // equal.
  EXPECT_NE(VmData(0.0f), VmData(-0.0f));
  EXPECT_EQ(VmData(text), text);
  // Strings compare by reference, not by text: the same characters in another block are a
  // different value.
  EXPECT_NE(VmData(vm, "same"), text);
  VirtualMachine other;
  VmData here(12), hereToo(12), there(12);
  here.makePoolIndex(vm);
  hereToo.makePoolIndex(vm);
  there.makePoolIndex(other);
  EXPECT_EQ(here, hereToo);
  // The payload is 12 in both; the machine id tells them apart.
  EXPECT_NE(here, there);
}

TEST_F(VmDataTest, ConversionsOfTheWrongTypeReturnTheRawPayload) {
  qvtest::LogCapture log("e");
  // The bits come back unconverted: 1.0f is 0x3F800000 as an integer, not 1. The mismatch is
  // logged and doesn't raise.
  EXPECT_EQ(static_cast<int32_t>(VmData(1.0f)), 0x3F800000);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Bad operator cast to integer in VmData.cpp"});
  log.clear();
  EXPECT_EQ(static_cast<float>(VmData(0x3F800000)), 1.0f);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Bad operator cast to float in VmData.cpp"});
  log.clear();
  EXPECT_STREQ(VmData(3).c_str(), "Bad String");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Bad attempt to retrieve a c_str from VmData.cpp"});
  log.clear();
  EXPECT_THROW(VmData(3).getPoolIndex(), VmInternalError);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0], "Bad attempt to retrieve a poolIndex from VmData.cpp");
}

TEST_F(VmDataTest, PoolIndexesLoadAndStoreFieldSlots) {
  VmData object(vm, VmType(2), 3);
  // Adds the field number to the position of the object's first item, so the slot names field 2
  // directly in the pool.
  VmData slot(object.getPoolIndex() + 2);
  slot.makePoolIndex(vm);
  EXPECT_TRUE(slot.isa(VMPOOLINDEX));
  EXPECT_EQ(slot.getVMID(), vm.getID());

  VmData text(vm, "field");
  text.storeToPool(slot);
  EXPECT_EQ(object[2], text);
  // The variable and the object's field are the two holders; the pool index itself counts for
  // nothing.
  EXPECT_EQ(refCount(text), 2);
  VmData loaded;
  loaded.loadFromPool(slot);
  EXPECT_STREQ(loaded.c_str(), "field");
  EXPECT_EQ(refCount(text), 3);

  // One past the last item. Making the index succeeds and the range is checked on use.
  VmData outside(VmHeap::kMachineItems);
  outside.makePoolIndex(vm);
  EXPECT_THROW(loaded.loadFromPool(outside), VmInternalError);
  EXPECT_THROW(loaded.loadFromPool(VmData(0)), VmInternalError);

  VmData classRef(7);
  classRef.makeClassRef(vm);
  EXPECT_TRUE(classRef.isa(VMCLASS));
  qvtest::AssertRecorder asserts;
  VmData zero(0);
  zero.makeClassRef(vm);
  EXPECT_TRUE(asserts.fired("mInt > 0"));
}

TEST_F(VmDataTest, ObjectsKnowTheirClass) {
  qvtest::LogCapture log("ew");
  VmClass racer;
  racer.setName("Racer");
  VmData object(vm, VmType(racer.getID()), 1);
  EXPECT_EQ(object.getClass(), &racer);
  EXPECT_EQ(object.getClassName(), "Racer");
  EXPECT_EQ(VmData(3).getClass(), nullptr);
  EXPECT_TRUE(log.text().empty());

  VmData text(vm, "x");
  EXPECT_EQ(text.getClass(), nullptr);
  EXPECT_EQ(text.getClassName(), "");
  // VMSTRING's id is -4 and class ids are positive. A number such as VmData(3) is turned away
  // without this line.
  EXPECT_EQ(log.lines()[0], "Warn: VmType::getClassID: mTypeID is not a valid class id (-4).");
}

TEST_F(VmDataTest, PrintsEachTypeReadably) {
  qvtest::LogCapture log("e");
  VmClass racer;
  racer.setName("Racer");
  VmMethod drive;
  drive.setName("drive");
  racer.getMethods().set(3, "drive", drive);
  VmData object(vm, VmType(racer.getID()), 1);
  VmData text(vm, "hi");
  VmData array(vm, VMARRAY, 1);
  VmData handler(vm, object, 3);
  VmData poolIndex(12);
  poolIndex.makePoolIndex(vm);
  VmData classRef(racer.getID());
  classRef.makeClassRef(vm);

  const std::string objectText = "Object: VM=(" + std::to_string(vm.getID()) + ") Class=Racer(" +
                                 std::to_string(racer.getID()) + ") Ref=" + std::to_string(object.getPayload());
  EXPECT_EQ(object.toString(), objectText);
  EXPECT_EQ(VmData(-12).toString(), "-12");
  EXPECT_EQ(VmData(1.5f).toString(), "1.5f");
  EXPECT_EQ(text.toString(), "String: " + std::to_string(text.getPayload()) + " = 'hi'");
  EXPECT_EQ(array.toString(), "ArrayRef:" + std::to_string(array.getPayload()));
  // The handler stores just the id 3; the name comes from the target's class, where the method was
  // set under that id.
  EXPECT_EQ(handler.toString(), "Handler: (" + objectText + ").drive(3)");
  EXPECT_EQ(poolIndex.toString(), "PoolNdx: 12");
  EXPECT_EQ(classRef.toString(), "ClsRef: " + std::to_string(racer.getID()));
  EXPECT_EQ(VmData().toString(), "NULL object");
  EXPECT_TRUE(log.text().empty());

  // VMBOOL has no printed form as a value, so it falls through to the unknown case, which logs as
  // well as prints.
  VmData strange{VmType(VMBOOL)};
  EXPECT_EQ(strange.toString(), "UNK (t=-8, v=0)");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"operator<<(ostream, VmData): Unknown VmData type encountered: -8"});

  auto other = std::make_unique<VirtualMachine>();
  VmData orphan(*other, VmType(racer.getID()), 1);
  const std::string dead = "Object: VM=" + std::to_string(other->getID()) + "(DEAD) Class=Racer(";
  other.reset();
  // rfind from position 0 matches at the start alone. The class name is still found because the
  // class doesn't belong to the machine that went away.
  EXPECT_EQ(orphan.toString().rfind(dead, 0), 0u) << orphan.toString();
}

TEST_F(VmDataTest, AnArrayThatDoesNotFitGivesBackWhatItTook) {
  qvtest::LogCapture log("e");
  VmData filler(vm, VMARRAY, VmHeap::kMachineItems - 5);
  // Five items are free. The array takes four and its strings need one apiece, eight in total, so
  // making the strings fails midway and what was already taken must be released.
  EXPECT_THROW(VmData(vm, VMARRAY, 4, VMSTRING), VmInternalError);
  EXPECT_EQ(used(), VmHeap::kMachineItems - 5);
  EXPECT_TRUE(log.contains("Out of memory in VM Heap."));
}
