// The heap's allocator against the list allocator it replaced, side by side
// over millions of random operations: every reference, offset, length and
// count they answer must be the same, out-of-memory and zero lengths
// included, and so must the errors for references that are no longer
// valid.

#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/ListPoolManager.h"
#include "vm/PoolManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Mix {
  const char* name;
  int32_t heapSize;
  int32_t longest;     // lengths are drawn from 0 .. longest
  int zeroPercent;     // of allocations, asked for 0 items
  int releasePercent;  // of operations, release a held reference
  int addRefPercent;   // of operations, add one to a held reference
  int operations;
  int newestPercent;  // of releases, release the newest held reference (calls and returns)
};

// The error text of the operation, or "" when it raised none.
template <typename Action>
std::string errorOf(Action action) {
  try {
    action();
  } catch (const VmInternalError& error) {
    const std::string message = error.getMessage();
    return message.substr(message.find('\''));
  }
  return std::string();
}

class PoolAllocatorComparison : public testing::TestWithParam<Mix> {};

TEST_P(PoolAllocatorComparison, AnswersAsTheListAllocatorDid) {
  const Mix& mix = GetParam();
  qvtest::LogCapture log("e");  // out-of-memory lines
  PoolManager pool(mix.heapSize);
  ListPoolManager reference(mix.heapSize);
  std::mt19937 random(static_cast<uint32_t>(mix.heapSize * 7919 + mix.longest));
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int32_t> length(1, mix.longest);
  std::vector<PoolReference> held;  // one entry per count held
  std::vector<PoolReference> gone;  // freed references, for the error checks
  int outOfMemory = 0;

  for (int step = 0; step < mix.operations; ++step) {
    const int roll = percent(random);
    if (!held.empty() && roll < mix.releasePercent) {
      const size_t which = percent(random) < mix.newestPercent
                               ? held.size() - 1
                               : std::uniform_int_distribution<size_t>(0, held.size() - 1)(random);
      const PoolReference pr = held[which];
      held[which] = held.back();
      held.pop_back();
      const bool last = reference.isLastReference(pr);
      ASSERT_EQ(last, pool.isLastReference(pr));
      const bool freed = reference.release(pr);
      // Every other release through the entry points that know the count,
      // and some as the heap gives back a string's block.
      if (step % 5 == 0) {
        ASSERT_EQ(freed, pool.releaseMarked(pr));
      } else if (step % 2 == 0) {
        ASSERT_EQ(freed, pool.release(pr));
      } else if (last) {
        ASSERT_TRUE(pool.releaseLast(pr));
      } else {
        ASSERT_TRUE(pool.releaseShared(pr));
      }
      if (freed) {
        gone.push_back(pr);
        ASSERT_FALSE(pool.releaseShared(pr));
      }
    } else if (!held.empty() && roll < mix.releasePercent + mix.addRefPercent) {
      const PoolReference pr = held[std::uniform_int_distribution<size_t>(0, held.size() - 1)(random)];
      reference.addRef(pr);
      pool.addRef(pr);
      held.push_back(pr);
      ASSERT_EQ(reference.getRefCount(pr), pool.getRefCount(pr));
    } else {
      const int32_t n = percent(random) < mix.zeroPercent ? 0 : length(random);
      const PoolReference expected = reference.allocate(n);
      int32_t offset = -1;
      PoolReference answered = kNoPoolReference;
      // Every third allocation as a frame is made in the loop: through
      // allocateFrame, which may refuse without changing anything (then
      // allocate answers), and never fails.
      const bool asFrame = step % 3 == 0;
      if (asFrame && !pool.allocateFrame(n, answered, offset)) {
        ASSERT_EQ(offset, -1);
        ASSERT_EQ(reference.getUsed() - (expected == kNoPoolReference ? 0 : n), pool.getUsed()) << "step " << step;
        answered = pool.allocate(n, offset);
      } else if (!asFrame) {
        answered = step % 2 == 0 ? pool.allocate(n) : pool.allocate(n, offset);
      }
      ASSERT_EQ(expected, answered) << "step " << step << ": allocate(" << n << ")";
      if (expected == kNoPoolReference) {
        ++outOfMemory;
        ASSERT_EQ(offset, -1);
      } else {
        if (asFrame || step % 2 != 0) {
          ASSERT_EQ(reference.getOffset(expected), offset);
        }
        ASSERT_EQ(reference.getOffset(expected), pool.getOffset(expected));
        ASSERT_EQ(reference.getLength(expected), pool.getLength(expected));
        held.push_back(expected);
      }
    }
    ASSERT_EQ(reference.getUsed(), pool.getUsed()) << "step " << step;
    ASSERT_EQ(reference.getRefTableSize(), pool.getRefTableSize()) << "step " << step;
    if (step % 97 == 0 && !gone.empty()) {
      // A freed reference (perhaps handed out again since), one past the
      // table and 0 answer alike.
      const PoolReference old = gone[std::uniform_int_distribution<size_t>(0, gone.size() - 1)(random)];
      for (const PoolReference pr : {old, static_cast<PoolReference>(pool.getRefTableSize()), kNoPoolReference,
                                     static_cast<PoolReference>(pool.getRefTableSize() + 1)}) {
        ASSERT_EQ(errorOf([&] { reference.getOffset(pr); }), errorOf([&] { pool.getOffset(pr); })) << pr;
        ASSERT_EQ(errorOf([&] { reference.getRefCount(pr); }), errorOf([&] { pool.getRefCount(pr); })) << pr;
      }
    }
  }
  // Every block held, in both, at the same place to the end.
  for (const PoolReference pr : held) {
    ASSERT_EQ(reference.getOffset(pr), pool.getOffset(pr));
    ASSERT_EQ(reference.getRefCount(pr), pool.getRefCount(pr));
  }
  for (const PoolReference pr : held) ASSERT_EQ(reference.release(pr), pool.release(pr));
  EXPECT_EQ(0, pool.getUsed());
  // Each mix is meant to run the heap out now and then.
  EXPECT_GT(outOfMemory, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, PoolAllocatorComparison,
    testing::Values(Mix{"SmallBlocksManyZeros", 600, 12, 20, 45, 10, 1000000, 0},
                    Mix{"FrameLikeChurn", 2000, 6, 2, 48, 5, 1000000, 0},
                    Mix{"LargeBlocksRunningOut", 1500, 400, 5, 40, 10, 1000000, 0},
                    Mix{"EmptyHeap", 0, 3, 50, 40, 10, 20000, 0},
                    Mix{"TinyHeapMostlyZeros", 4, 2, 70, 40, 10, 200000, 0},
                    // Mostly newest first, as frames come and go: the free
                    // space is often one block.
                    Mix{"FramesComingAndGoing", 40, 12, 2, 52, 3, 1000000, 90},
                    // Always newest first, few lengths: a block freed is most
                    // often asked for again at once, or its caller's next.
                    Mix{"NestedCallsAndReturns", 60, 3, 1, 50, 2, 1000000, 100},
                    // Mostly newest first among blocks that stay: frames
                    // made and given back where the free space is in holes.
                    Mix{"FramesAmidHoles", 160, 8, 1, 50, 3, 1000000, 75}),
    [](const testing::TestParamInfo<Mix>& info) { return std::string(info.param.name); });

}  // namespace
