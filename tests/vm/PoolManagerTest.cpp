/*
 * Checks a heap's block allocator by exact offsets, references and used totals on small pools, so
 * that any change in how blocks are placed shows up as a changed number. Tests of the allocator
 * build a PoolManager of their own, so references are numbered from 1 again and the free space
 * starts as one block at offset 0. Refusals raised as VmInternalError are turned into text, which
 * lets them be compared like ordinary results. The last test leaves the allocator and checks the
 * clearing of bit marks.
 */
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/ItemMarks.h"
#include "vm/PoolManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string messageOf(const PlumtrexException& error) { return error.getMessage(); }

// Runs the action and answers the message of the VmInternalError it raised.
template <typename Action>
std::string internalError(Action action) {
  // Only VmInternalError is turned into text; an exception of another type leaves the helper and
  // fails the test.
  try {
    action();
  } catch (const VmInternalError& error) {
    return messageOf(error);
  }
  return "no error";
}

}  // namespace

TEST(PoolManager, AllocatesInAddressOrderAndReusesAnExactFit) {
  PoolManager pool(100);
  const PoolReference a = pool.allocate(10);
  const PoolReference b = pool.allocate(20);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(pool.getOffset(a), 0);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(pool.getOffset(b), 10);
  EXPECT_EQ(pool.getLength(b), 20);
  EXPECT_EQ(pool.getUsed(), 30);
  // Two allocations make a table of 3, since slot 0 counts too although the first reference handed
  // out is 1.
  EXPECT_EQ(pool.getRefTableSize(), 3);

  // Leaves [0, 10) and [30, 100) free, so the next request for 10 fits the hole exactly and gets
  // back both the old slot and the old offset.
  EXPECT_TRUE(pool.release(a));
  EXPECT_EQ(pool.getUsed(), 20);
  const PoolReference again = pool.allocate(10);
  EXPECT_EQ(again, 1u);
  EXPECT_EQ(pool.getOffset(again), 0);
}

TEST(PoolManager, ExactFitWinsOverAnEarlierLargerBlock) {
  PoolManager pool(100);
  const PoolReference a = pool.allocate(10);  // [0, 10)
  pool.allocate(5);                           // [10, 15)
  const PoolReference c = pool.allocate(3);   // [15, 18)
  pool.allocate(2);                           // [18, 20)
  pool.release(a);
  pool.release(c);
  // The free blocks are now [0, 10), [15, 18) and [20, 100). Slot and place are chosen apart from
  // each other: the slot is that of a, the place that of c.
  const PoolReference three = pool.allocate(3);
  EXPECT_EQ(three, 1u);  // the lowest free table slot
  EXPECT_EQ(pool.getOffset(three), 15);
  // No free block is exactly 4 long, so the first one that is large enough, at 0, is cut.
  EXPECT_EQ(pool.getOffset(pool.allocate(4)), 0);
}

TEST(PoolManager, FirstFitTakesTheLowEndThenAnExactFitTakesTheTail) {
  PoolManager pool(100);
  const PoolReference a = pool.allocate(10);
  pool.allocate(20);
  pool.release(a);  // free [0, 10) and [30, 100)
  const PoolReference five = pool.allocate(5);
  EXPECT_EQ(pool.getOffset(five), 0);
  // The free space is [5, 10) and [30, 100); 70 fits the second exactly. The last request for 5
  // then fits the first, and the heap is full: 5 + 20 + 70 + 5 = 100.
  const PoolReference seventy = pool.allocate(70);
  EXPECT_EQ(pool.getOffset(seventy), 30);
  const PoolReference tail = pool.allocate(5);
  EXPECT_EQ(pool.getOffset(tail), 5);
}

TEST(PoolManager, CountsReferencesAndJoinsFreeNeighbours) {
  PoolManager pool(30);
  const PoolReference a = pool.allocate(10);
  const PoolReference b = pool.allocate(10);
  const PoolReference c = pool.allocate(10);
  // A new block starts with a count of 1, so this makes 2 and the first release only lowers it,
  // answering false.
  pool.addRef(b);
  EXPECT_EQ(pool.getRefCount(b), 2);
  EXPECT_FALSE(pool.isLastReference(b));
  EXPECT_FALSE(pool.release(b));
  EXPECT_TRUE(pool.isLastReference(b));
  EXPECT_TRUE(pool.release(a));
  EXPECT_TRUE(pool.release(c));
  EXPECT_TRUE(pool.release(b));  // joins both neighbours into one block
  // Succeeds only if [0, 10), [10, 20) and [20, 30) have become one block; three free blocks of 10
  // side by side could not hold it.
  const PoolReference whole = pool.allocate(30);
  EXPECT_EQ(pool.getOffset(whole), 0);
  EXPECT_EQ(pool.getLength(whole), 30);
}

// The block that ends at the heap's end has no neighbour behind it, so on its release only the
// free block before it can be joined.
TEST(PoolManager, TheLastBlockJoinsOnlyBackwards) {
  PoolManager pool(20);
  const PoolReference a = pool.allocate(10);
  const PoolReference b = pool.allocate(10);
  pool.release(a);
  pool.release(b);
  EXPECT_EQ(pool.getOffset(pool.allocate(20)), 0);
}

TEST(PoolManager, OutOfMemoryLogsAndAnswersNoReference) {
  qvtest::LogCapture log("e");
  PoolManager pool(100);
  pool.allocate(60);
  // 60 of 100 are taken, so 40 is the most that can be had and 41 is one too many. The refusal
  // must leave the used total and the free block as they were, which the request for 40 at the end
  // confirms.
  EXPECT_EQ(pool.allocate(41), kNoPoolReference);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Out of memory in VM Heap."});
  EXPECT_EQ(pool.getUsed(), 60);
  EXPECT_NE(internalError([&] { pool.getOffset(kNoPoolReference); }).find(PoolManager::kInvalidReference),
            std::string::npos);
  EXPECT_EQ(pool.allocate(-1), kNoPoolReference);
  EXPECT_EQ(pool.getOffset(pool.allocate(40)), 60);
}

TEST(PoolManager, EmptyBlocksComeAndGo) {
  PoolManager pool(10);
  // An empty block takes up a table slot but no room, so the block of 10 that follows gets the
  // same offset 0 and still fits the whole heap.
  const PoolReference empty = pool.allocate(0);
  EXPECT_EQ(empty, 1u);
  EXPECT_EQ(pool.getOffset(empty), 0);
  EXPECT_EQ(pool.getLength(empty), 0);
  const PoolReference all = pool.allocate(10);
  EXPECT_EQ(pool.getOffset(all), 0);
  EXPECT_TRUE(pool.release(empty));
  EXPECT_TRUE(pool.release(all));
  EXPECT_EQ(pool.getLength(pool.allocate(10)), 10);
}

TEST(PoolManager, ReferencesOutsideTheTableOrFreedAreRefusedEverywhere) {
  PoolManager pool(10);
  const PoolReference a = pool.allocate(4);
  pool.release(a);
  for (PoolReference pr : {PoolReference(0), a, PoolReference(2), PoolReference(0xFFFFFFFFu)}) {
    EXPECT_NE(internalError([&] { pool.getOffset(pr); }), "no error") << pr;
    EXPECT_NE(internalError([&] { pool.getLength(pr); }), "no error") << pr;
    EXPECT_NE(internalError([&] { pool.getRefCount(pr); }), "no error") << pr;
    EXPECT_NE(internalError([&] { pool.addRef(pr); }), "no error") << pr;
    EXPECT_NE(internalError([&] { pool.isLastReference(pr); }), "no error") << pr;
  }
  // Releasing a free slot drops nothing and says so; outside the table it
  // is an error.
  const struct {
    PoolReference pr;
    const char* outcome;
  } releases[] = {{a, "false"}, {PoolReference(2), "false"}, {PoolReference(0), "error"},
                  {PoolReference(3), "error"}, {PoolReference(0xFFFFFFFFu), "error"}};
  for (const auto& release : releases) {
    // The inner expectation is reached only when release returns, which leaves "no error"; a
    // raised error leaves its message instead. The next line maps the two to the words used in the
    // table.
    std::string outcome = internalError([&] { EXPECT_FALSE(pool.release(release.pr)) << release.pr; });
    EXPECT_EQ(outcome == "no error" ? "false" : "error", std::string(release.outcome)) << release.pr;
  }
  // The refused releases must not have lowered the used total a second time or damaged the free
  // space: the whole heap is still one block of 10.
  EXPECT_EQ(pool.getUsed(), 0);
  EXPECT_EQ(pool.getLength(pool.allocate(10)), 10);
}

// Clearing the marks of a run leaves every bit outside it as it was, for
// runs inside one word, up to its edges and across words.
TEST(ItemMarks, UnmarkingClearsExactlyTheRun) {
  // With 64 marks to a word, {63, 1} is the last bit of a word, {64, 64} exactly the second word
  // and {127, 2} one bit on either side of an edge. {61, 70} covers items 61 to 130: the end of
  // word 0, all of word 1 and three bits of word 2. A count of zero or less clears nothing.
  const struct {
    int32_t first;
    int32_t count;
  } runs[] = {{0, 0}, {5, 0}, {0, 1}, {63, 1}, {0, 64}, {64, 64}, {1, 63}, {60, 4},
              {60, 5}, {61, 70}, {3, 130}, {127, 2}, {10, -3}};
  for (const auto& run : runs) {
    // Every bit starts set, so a bit cleared outside the run is noticed as well as one left
    // standing inside it.
    std::vector<uint64_t> words(4, ~uint64_t{0});
    unmarkItems(words.data(), run.first, run.count);
    for (int32_t item = 0; item < 256; ++item) {
      const bool inRun = item >= run.first && item < run.first + run.count;
      // Item 130, for example, is bit 2 of word 2.
      const bool marked = (words[static_cast<size_t>(item / 64)] >> (item % 64) & 1u) != 0;
      EXPECT_EQ(!inRun, marked) << "run " << run.first << " + " << run.count << ", item " << item;
    }
  }
}
