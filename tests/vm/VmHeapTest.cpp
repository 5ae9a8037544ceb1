/*
 * Checks where the machine's heap places blocks, when it gives them back and what the items hold
 * afterwards. Blocks are made and dropped through values, while the machine records the destroy
 * calls that releases lead to, so tests can compare order, counts and used items. Later tests go
 * below the values, to the pool and to raw string bytes, because a released string's items must
 * read as null whatever was written in them. The last one runs two machines side by side and
 * compares their whole heaps.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "vm/VmHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records what the destroy method would see of each object it is run on.
class RecordingMachine : public VirtualMachine {
public:
  // Called while the object is being released, when its fields must still be readable. Both lists
  // grow together, so the same position in each describes the same call; -1 marks an object
  // without fields.
  void callDestroy(const VmData& object) override {
    destroyed.push_back(object.getPayload());
    firstFieldAtDestroy.push_back(object.getItemCount() > 0 ? object[0].getPayload() : -1);
  }

  std::vector<int32_t> destroyed;
  std::vector<int32_t> firstFieldAtDestroy;
};

class VmHeapTest : public testing::Test {
protected:
  VmHeap& heap() { return vm.getHeap(); }
  int32_t used() { return heap().getAllocatedSize(); }

  // The recording machine stands in for the plain one, so destroy calls made by the heap land in
  // its lists.
  RecordingMachine vm;
};

}  // namespace

TEST_F(VmHeapTest, BlocksFollowEachOtherAndAnExactFitIsReused) {
  VmHeap& h = heap();
  EXPECT_EQ(h.getPoolSize(), VmHeap::kMachineItems);
  VmData large(vm, VMARRAY, 5);
  VmData one(vm, VMARRAY, 1);
  VmData three(vm, VMARRAY, 3);
  VmData other(vm, VMARRAY, 1);
  // The blocks lie at 0 to 4, 5, 6 to 8 and 9. The single items at 5 and 9 stay in use, which
  // keeps the two released blocks apart.
  EXPECT_EQ(large.getPoolIndex(), 0);
  EXPECT_EQ(one.getPoolIndex(), 5);
  EXPECT_EQ(three.getPoolIndex(), 6);
  large.setInt(0);
  three.setInt(0);
  VmData again(vm, VMARRAY, 3);
  EXPECT_EQ(again.getPoolIndex(), 6);  // not the larger block at 0
  // The two single items and the new array: 1 + 1 + 3.
  EXPECT_EQ(used(), 5);
}

TEST_F(VmHeapTest, ReleasingAnArrayOfStringsReleasesItsStrings) {
  VmData shared;
  {
    VmData array(vm, VMARRAY, 3, VMSTRING);
    // Three items for the array and one for each empty string.
    EXPECT_EQ(used(), 6);
    array[0].setString(vm, "a longer text");  // 2 items
    // Adds a holder outside the array, so this string has to survive when the array gives back its
    // elements.
    shared = array[1];
    EXPECT_EQ(heap().getPool().getRefCount(shared.getReference()), 2);
  }
  EXPECT_EQ(used(), 1);  // the shared string survives
  EXPECT_EQ(heap().getPool().getRefCount(shared.getReference()), 1);
  shared.setInt(0);
  EXPECT_EQ(used(), 0);
}

TEST_F(VmHeapTest, NestedArraysAreReleasedDepthFirst) {
  {
    VmData outer(vm, VMARRAY, 2);
    // The temporary is gone after the statement, which leaves the outer array's element as the
    // inner array's one holder.
    outer[0] = VmData(vm, VMARRAY, 2, VMSTRING);
    outer[1] = VmData(vm, "leaf");
    // The outer array, the inner array, its two empty strings and the leaf.
    EXPECT_EQ(used(), 2 + 2 + 2 + 1);
  }
  EXPECT_EQ(used(), 0);
}

TEST_F(VmHeapTest, AnObjectsDestroyMethodRunsOnceBeforeItsFieldsAreCleared) {
  VmData object(vm, VmType(3), 2);
  object[0].setInt(77);
  const int32_t payload = object.getPayload();
  VmData copy(object);
  // Drops one of two holders, so nothing may run yet. The copy's assignment below drops the last.
  object.setInt(0);
  EXPECT_TRUE(vm.destroyed.empty());
  copy = VmData();
  EXPECT_EQ(vm.destroyed, std::vector<int32_t>{payload});
  // Reading 77 proves the order: had the fields been cleared first, the destroy method would have
  // seen a null.
  EXPECT_EQ(vm.firstFieldAtDestroy, std::vector<int32_t>{77});
  EXPECT_EQ(used(), 0);

  // Arrays and strings have no destroy method.
  VmData(vm, VMARRAY, 2);
  VmData(vm, "text");
  EXPECT_EQ(vm.destroyed.size(), 1u);
}

TEST_F(VmHeapTest, NestedObjectsAreTakenApartDepthFirst) {
  int32_t a, b, c, d;
  {
    VmData objectA(vm, VmType(3), 2);
    VmData objectB(vm, VmType(3), 1);
    VmData objectC(vm, VmType(3), 1);
    VmData objectD(vm, VmType(3), 1);
    a = objectA.getPayload();
    b = objectB.getPayload();
    c = objectC.getPayload();
    d = objectD.getPayload();
    objectA[0] = objectB;
    objectA[1] = objectC;
    objectB[0] = objectD;
    // Destroyed first, as the last one declared. The variables for D, C and B go next, but fields
    // still hold those objects, so the release of A's own variable takes the whole tree apart at
    // once.
    VmData keep = objectA;
  }
  // A parent comes before its fields, and fields go in index order with one subtree finished
  // before the next: B's child D precedes C.
  EXPECT_EQ(vm.destroyed, (std::vector<int32_t>{a, b, d, c}));
  EXPECT_EQ(used(), 0);
}

TEST_F(VmHeapTest, AChainAsLongAsTheHeapIsReleasedWithoutRunningTheStackOut) {
  {
    VmData head(vm, VmType(3), 1);
    VmData tail = head;
    while (used() < VmHeap::kMachineItems) {
      VmData next(vm, VmType(3), 1);
      // The previous object becomes the next one's holder, so tail can move on without freeing
      // anything.
      tail[0] = next;
      tail = next;
    }
  }
  // When the block ends, tail goes first and frees nothing; head then sets off the whole chain. A
  // release that called itself once per link would go as deep as the heap has items.
  EXPECT_EQ(used(), 0);
  EXPECT_EQ(vm.destroyed.size(), static_cast<size_t>(VmHeap::kMachineItems));
}

TEST_F(VmHeapTest, ObjectsReferringToEachOtherStayUntilTheHeapIsCleared) {
  {
    VmData a(vm, VmType(3), 1);
    VmData b(vm, VmType(3), 1);
    // After the scope each object is still held by the other's field, so neither count reaches
    // zero and both items stay in use.
    a[0] = b;
    b[0] = a;
  }
  EXPECT_EQ(used(), 2);
  EXPECT_TRUE(vm.destroyed.empty());

  VmData survivor(vm, "after");
  heap().clear();
  EXPECT_EQ(heap().getItemCount(), 0);
  // The value still carries a reference the cleared heap no longer knows. Releasing it reports
  // false, and its destructor later has to cope with the same.
  EXPECT_FALSE(heap().release(survivor));
  EXPECT_TRUE(vm.destroyed.empty());
  // Clearing takes the items away for good: the count is 0 now, so even one item can't be had.
  EXPECT_THROW(heap().allocate(1), VmInternalError);
}

TEST_F(VmHeapTest, AFullHeapReportsAndRaises) {
  qvtest::LogCapture log("e");
  EXPECT_THROW(VmData(vm, VMARRAY, 20000), VmInternalError);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0], "Out of memory in VM Heap.");
  // That many characters fill the whole heap, and the terminator pushes the need to kMachineItems
  // + 1 items.
  EXPECT_THROW(VmData(vm, std::string(VmHeap::kMachineItems * 8, 'x')), VmInternalError);
  EXPECT_EQ(used(), 0);

  qvtest::AssertRecorder asserts;
  EXPECT_THROW(heap().allocate(-1), VmInternalError);
  EXPECT_TRUE(asserts.fired("siz >= 0"));
}

TEST_F(VmHeapTest, LoggingTracesAllocationAndCounting) {
  qvtest::LogCapture log("e");
  // Returns the setting from before the call, hence false here and true when it is turned off.
  EXPECT_FALSE(heap().setLogging(true));
  EXPECT_TRUE(heap().isLogging());
  {
    VmData array(vm, VMARRAY, 2);
    VmData copy(array);
    VmData text(vm, "abc");
  }
  EXPECT_TRUE(heap().setLogging(false));
  // The array begins at item 0 but has reference 1, and the release lines give references. A last
  // release prints two lines, before and after the items are cleared, which is why the text shows
  // as '' in the second. A release that leaves other holders prints just the decrement.
  const std::vector<std::string> expected = {
      "VmHeap::allocate(2) returning 0",
      "VmHeap::addRef(ArrayRef:1) bumped refcount at 1 to 2",
      "VmHeap::allocate(abc) allocating 1 items at 2",
      "VmHeap::release(String: 2 = 'abc') about to release item at 2",
      "VmHeap::release(String: 2 = '') decrementing refcount at 2 from 1",
      "VmHeap::release(ArrayRef:1) decrementing refcount at 1 from 2",
      "VmHeap::release(ArrayRef:1) about to release item at 1",
      "VmHeap::release(ArrayRef:1) decrementing refcount at 1 from 1",
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST_F(VmHeapTest, LoggingTracesTheCountsABlocksItemsGiveBack) {
  VmData shared(vm, "abc");
  qvtest::LogCapture log("e");
  {
    VmData array(vm, VMARRAY, 2);
    array[0] = shared;
    array[1].setString(vm, "d");
    // Turned on after the setup, so the trace holds the scope's releases alone.
    heap().setLogging(true);
  }
  heap().setLogging(false);
  // The items are given back between the array's two lines: the shared string just loses a count,
  // while "d" goes entirely. The array's own count drops last.
  const std::vector<std::string> expected = {
      "VmHeap::release(ArrayRef:2) about to release item at 2",
      "VmHeap::release(String: 1 = 'abc') decrementing refcount at 1 from 2",
      "VmHeap::release(String: 3 = 'd') about to release item at 3",
      "VmHeap::release(String: 3 = '') decrementing refcount at 3 from 1",
      "VmHeap::release(ArrayRef:2) decrementing refcount at 2 from 1",
  };
  EXPECT_EQ(log.lines(), expected);
  EXPECT_EQ(heap().getPool().getRefCount(shared.getReference()), 1);
}

TEST_F(VmHeapTest, AReleasedStringsItemsReadAsNullHoweverItsBytesWereWritten) {
  // Item 1 of the buffer is written to hold the bits of a live object's
  // reference: read or written through a pool index after the release, it
  // must be the null a free item is, not a count to take or give back.
  VmData target(vm, VmType(5), 1);
  const int32_t targetReference = target.getPayload();
  unsigned char fake[8] = {};
  const int16_t id = vm.getID();
  const int16_t type = 5;
  // Lays the bytes out as a value has them: machine id at 0, type at 2, payload at 4.
  std::memcpy(fake, &id, 2);
  std::memcpy(fake + 2, &type, 2);
  std::memcpy(fake + 4, &targetReference, 4);
  struct Case {
    const char* name;
    std::string text;        // the string's first text
    bool writeFake;          // item 1 then written by setChar
    int32_t extraIndex;      // and one more character there, or -1
    char extra;
  } cases[] = {
      {"text", "a text of three items", false, -1, 0},
      {"text holding 0xFF", "ab\xff\xff" "cdefghijklmnopq", false, -1, 0},
      {"reference written past the terminator", "ab", true, -1, 0},
      {"reference and 0xFF past the terminator", "ab", true, 18, '\xff'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t offset = 0;
    int32_t items = 0;
    VmData index;
    {
      VmData text = VmData::makeBuffer(vm, 20, c.text.c_str());
      text.setChar(0, c.text[0]);
      offset = text.getPoolIndex();
      items = text.getItemCount();
      ASSERT_EQ(items, 3);
      if (c.writeFake) {
        // Characters 8 to 15 are the bytes of item 1. With "ab" as the text they lie past the
        // terminator but within the capacity, so setChar accepts them.
        for (int32_t i = 0; i < 8; ++i) ASSERT_TRUE(text.setChar(8 + i, static_cast<char>(fake[i])));
      }
      if (c.extraIndex >= 0) {
        ASSERT_TRUE(text.setChar(c.extraIndex, c.extra));
      }
      // Points into the middle of the string's block, and stays valid as a number after the string
      // has gone.
      index = VmData(offset + 1);
      index.makePoolIndex(vm);
    }
    VmData read;
    read.loadFromPool(index);
    EXPECT_TRUE(read.isNull()) << read.toString();
    // Storing releases what the slot held before. If the left-over bytes were taken for a
    // reference, the target would lose a count it never gained and be destroyed; the two checks
    // below rule that out.
    VmData(7).storeToPool(index);
    read.loadFromPool(index);
    EXPECT_EQ(read.toString(), "7");
    EXPECT_EQ(heap().getPool().getRefCount(static_cast<PoolReference>(targetReference)), 1);
    EXPECT_TRUE(vm.destroyed.empty());
    // Puts a null back over the 7, so the whole block can be expected to read as null.
    VmData().storeToPool(index);
    for (int32_t i = 0; i < items; ++i) EXPECT_TRUE(heap().getItem(offset + i).isNull()) << i;
    // The same items taken again by an array: null elements.
    VmData array(vm, VMARRAY, items);
    // An exact fit, so the array gets the very items the string had.
    EXPECT_EQ(array.getPoolIndex(), offset);
    for (int32_t i = 0; i < items; ++i) EXPECT_TRUE(array[i].isNull()) << i;
  }
}

TEST_F(VmHeapTest, AFrameTakenFromThePoolOverAReleasedStringHoldsWhatIsWrittenThere) {
  // The interpreter takes a frame's block from the pool and writes its
  // fields over the items at once. Items that held a released string's
  // bytes must then read as written, while the block lives and after it
  // goes, as any object's items do, not as a released string's.
  int32_t offset = 0;
  {
    VmData text = VmData::makeBuffer(vm, 20, "a text of three items");
    offset = text.getPoolIndex();
    ASSERT_EQ(text.getItemCount(), 3);
  }
  PoolReference pr = kNoPoolReference;
  int32_t at = -1;
  // Fills in the reference, used to release the block, and the index of its first item, used to
  // write to it. The block is taken without a VmData holding it, so the test must release it
  // itself.
  ASSERT_TRUE(heap().getPool().allocateFrame(3, pr, at));
  EXPECT_EQ(at, offset);
  // Written straight into the items. Plain numbers need no counting.
  for (int32_t i = 0; i < 3; ++i) heap().getItem(at + i) = VmData(10 + i);
  EXPECT_TRUE(heap().getPool().release(pr));
  // The pool's release gives the block back but leaves the items as they are, so the numbers are
  // still there.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(heap().getItem(at + i).toString(), std::to_string(10 + i)) << i;
}

TEST_F(VmHeapTest, ATextIsStoredWithAZeroTailAndItsBytesKnownPlainOrNot) {
  // Short texts and long ones are written by different paths.
  const struct Case {
    std::string text;
    bool plain;
  } cases[] = {
      {"", true},
      {"a", true},
      {"seven c", true},
      {"eight ch", true},
      {"ab\xff", false},
      {std::string(31, 'x'), true},
      {std::string(30, 'x') + "\xff", false},
      {std::string(32, 'y'), true},
      {std::string(40, 'z') + "\xff" + "tail", false},
  };
  for (const Case& c : cases) {
    // The filler is released before the text is made and takes more room than the text needs, so
    // its '#' bytes lie where the text can be placed.
    SCOPED_TRACE(c.text.size());
    // Bytes left by an earlier string in the same items must not show.
    { VmData filler(vm, std::string(c.text.size() + 16, '#')); }
    const VmData text(vm, c.text);
    VmHeap::StringBlock block;
    ASSERT_TRUE(heap().findString(static_cast<PoolReference>(text.getPayload()), block));
    EXPECT_EQ(block.items, VmHeap::itemsForText(c.text.size()));
    // In this table the texts holding a 0xFF byte are the ones that aren't plain.
    EXPECT_EQ(VmHeap::isPlain(block), c.plain);
    EXPECT_EQ(std::string(block.bytes, c.text.size()), c.text);
    const size_t size = static_cast<size_t>(block.items) * VmHeap::kCharsPerItem;
    // The zeros must reach the end of the block, not just the terminator: seven characters take
    // two items, so 16 - 7 = 9 zero bytes follow.
    EXPECT_EQ(std::string(block.bytes + c.text.size(), size - c.text.size()), std::string(size - c.text.size(), '\0'));
  }
}

namespace {

// The heap's whole state as reads see it: each item's bytes (a free item
// that held a string's reads as null), what is in use and the references.
std::string heapImage(VmHeap& heap) {
  // The totals come first, so a reference left behind shows up even where the item bytes agree.
  std::string image = std::to_string(heap.getAllocatedSize()) + " refs " +
                      std::to_string(heap.getPool().getRefTableSize()) + ":";
  for (int32_t i = 0; i < heap.getItemCount(); ++i) {
    // Raw bytes of two machines can match here because the live items hold text and the free ones
    // are null; a live value naming its machine would differ by the id.
    image.append(reinterpret_cast<const char*>(&heap.getItem(i)), sizeof(VmData));
  }
  return image;
}

}  // namespace

TEST(VmHeapString, AStringMadeAndReleasedAtOnceLeavesTheHeapAsTheFullWayDoes) {
  const struct Case {
    const char* name;
    std::string before;  // a string made and released first ("": an array of one item)
    std::string text;
    // True where the block released just before was a string of as many items and the new text has
    // no 0xFF. "0123456789" and "abcdefghi" both take two items, while "x" takes one.
    bool inPlace;
  } cases[] = {
      {"one item after one", "x", "a", true},
      {"two items after two", "0123456789", "abcdefghi", true},
      {"the empty text after one item", "x", "", true},
      {"after a string of another length", "x", "abcdefghi", false},
      {"after an array's block", "", "a", false},
      {"a text holding 0xFF", "x", "\xff", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMachine full;
    RecordingMachine quick;
    // Declared after the machines, so the kept strings are released while both still exist.
    std::vector<VmData> kept;
    for (RecordingMachine* vm : {&full, &quick}) {
      kept.emplace_back(*vm, std::string("a source of three items"));
      if (c.before.empty()) {
        VmData array(*vm, VMARRAY, 1);
      } else {
        VmData gone(*vm, c.before);
      }
    }
    { VmData part(full, c.text); }
    // True means that the whole make and release has been carried out. On false the heap must be
    // as it was, since the ordinary way is then run on it and the images are compared all the
    // same.
    const bool inPlace = quick.getHeap().stringMadeAndReleased(c.text.data(), c.text.size());
    EXPECT_EQ(c.inPlace, inPlace);
    if (!inPlace) {
      VmData part(quick, c.text);
    }
    EXPECT_EQ(heapImage(full.getHeap()), heapImage(quick.getHeap()));
    // The next string of that length is made where it would be, the same
    // reference.
    const VmData nextFull(full, c.text + "!");
    const VmData nextQuick(quick, c.text + "!");
    // Equal images aren't enough: the next reference handed out must agree too, or later payloads
    // would drift apart.
    EXPECT_EQ(nextFull.getPayload(), nextQuick.getPayload());
    EXPECT_EQ(heapImage(full.getHeap()), heapImage(quick.getHeap()));
  }
}
