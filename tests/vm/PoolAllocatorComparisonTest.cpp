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
      const size_t which = std::uniform_int_distribution<size_t>(0, held.size() - 1)(random);
      const PoolReference pr = held[which];
      held[which] = held.back();
      held.pop_back();
      ASSERT_EQ(reference.isLastReference(pr), pool.isLastReference(pr));
      const bool freed = reference.release(pr);
      ASSERT_EQ(freed, pool.release(pr));
      if (freed) gone.push_back(pr);
    } else if (!held.empty() && roll < mix.releasePercent + mix.addRefPercent) {
      const PoolReference pr = held[std::uniform_int_distribution<size_t>(0, held.size() - 1)(random)];
      reference.addRef(pr);
      pool.addRef(pr);
      held.push_back(pr);
      ASSERT_EQ(reference.getRefCount(pr), pool.getRefCount(pr));
    } else {
      const int32_t n = percent(random) < mix.zeroPercent ? 0 : length(random);
      const PoolReference expected = reference.allocate(n);
      ASSERT_EQ(expected, pool.allocate(n)) << "step " << step << ": allocate(" << n << ")";
      if (expected == kNoPoolReference) {
        ++outOfMemory;
      } else {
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
    testing::Values(Mix{"SmallBlocksManyZeros", 600, 12, 20, 45, 10, 1000000},
                    Mix{"FrameLikeChurn", 2000, 6, 2, 48, 5, 1000000},
                    Mix{"LargeBlocksRunningOut", 1500, 400, 5, 40, 10, 1000000},
                    Mix{"EmptyHeap", 0, 3, 50, 40, 10, 20000},
                    Mix{"TinyHeapMostlyZeros", 4, 2, 70, 40, 10, 200000}),
    [](const testing::TestParamInfo<Mix>& info) { return std::string(info.param.name); });

}  // namespace
