/*
 * Checks that registered handlers run, and what happens when the set changes or a handler fails in
 * the middle of a run. Each test registers Recorder objects by address, calls runHandlers and
 * compares run counts. The action stored in a Recorder lets a handler call back into the registry
 * while the run is still going on. The last two tests cover nextUniqueId, whose counter outlives a
 * single test.
 */
#include "util/HandlerRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// Counts its runs and does whatever the test gives it to do while running.
class Recorder : public HandlerRegistry::Handler {
public:
  void run() override {
    ++mRuns;
    if (mAction) mAction();
  }
  int mRuns = 0;
  std::function<void()> mAction;
};

}  // namespace

TEST(HandlerRegistry, EmptyRegistryRuns) {
  HandlerRegistry registry;
  EXPECT_TRUE(registry.runHandlers());
}

TEST(HandlerRegistry, EachHandlerIsHeldOnce) {
  HandlerRegistry registry;
  Recorder a;
  registry.addHandler(&a);
  registry.addHandler(&a);
  EXPECT_TRUE(registry.runHandlers());
  EXPECT_EQ(a.mRuns, 1);
  EXPECT_TRUE(registry.removeHandler(&a));
  EXPECT_FALSE(registry.removeHandler(&a));
  registry.runHandlers();
  EXPECT_EQ(a.mRuns, 1);

  Recorder b;
  registry.addHandler(&a);
  registry.addHandler(&b);
  registry.clear();
  registry.runHandlers();
  // The 1 is a's run from before the clear; b adds 0.
  EXPECT_EQ(a.mRuns + b.mRuns, 1);
}

TEST(HandlerRegistry, ChangesDuringARunApplyToTheNextRun) {
  HandlerRegistry registry;
  Recorder self, adder, added;
  self.mAction = [&] { registry.removeHandler(&self); };
  adder.mAction = [&] { registry.addHandler(&added); };
  registry.addHandler(&self);
  registry.addHandler(&adder);
  registry.runHandlers();
  EXPECT_EQ(self.mRuns, 1);
  EXPECT_EQ(added.mRuns, 0);
  registry.runHandlers();
  EXPECT_EQ(self.mRuns, 1);
  // The second run makes adder add the same handler again, which must not give added a second
  // turn.
  EXPECT_EQ(adder.mRuns, 2);
  EXPECT_EQ(added.mRuns, 1);
}

TEST(HandlerRegistry, AHandlerRemovedByAnotherStillRunsThisTime) {
  HandlerRegistry registry;
  Recorder a, b;
  // Whichever runs first removes the other.
  a.mAction = [&] { registry.removeHandler(&b); };
  b.mAction = [&] { registry.removeHandler(&a); };
  registry.addHandler(&a);
  registry.addHandler(&b);
  registry.runHandlers();
  EXPECT_EQ(a.mRuns, 1);
  EXPECT_EQ(b.mRuns, 1);
  registry.runHandlers();
  EXPECT_EQ(a.mRuns + b.mRuns, 2);  // both removed
}

TEST(HandlerRegistry, ARunInsideARunIsRefused) {
  HandlerRegistry registry;
  Recorder nested;
  // Starts as true so that a false afterwards proves the inner call took place and was refused.
  bool nestedAnswer = true;
  nested.mAction = [&] { nestedAnswer = registry.runHandlers(); };
  registry.addHandler(&nested);
  EXPECT_TRUE(registry.runHandlers());
  EXPECT_FALSE(nestedAnswer);
  EXPECT_EQ(nested.mRuns, 1);
}

TEST(HandlerRegistry, AThrowingHandlerDoesNotBlockLaterRuns) {
  HandlerRegistry registry;
  Recorder thrower;
  thrower.mAction = [] { throw std::runtime_error("handler failed"); };
  registry.addHandler(&thrower);
  EXPECT_THROW(registry.runHandlers(), std::runtime_error);
  // A registry still marked as running would refuse this call with false, as it does for a nested
  // run, and nothing would be thrown.
  EXPECT_THROW(registry.runHandlers(), std::runtime_error);
  EXPECT_EQ(thrower.mRuns, 2);
}

TEST(UniqueIds, CountOnWithoutReuse) {
  int first = nextUniqueId();
  // Earlier tests in the process may have taken IDs, so just the steps from the first one are
  // exact.
  EXPECT_GE(first, 1);
  EXPECT_EQ(nextUniqueId(), first + 1);
  EXPECT_EQ(nextUniqueId(), first + 2);
}

TEST(UniqueIdsDeathTest, TheFirstIdsOfAProcessAre1Then2Then3) {
  // This style starts the test program afresh for the child, so the counter has not been advanced
  // by other tests as it could be in a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int a = nextUniqueId();
        int b = nextUniqueId();
        int c = nextUniqueId();
        std::exit((a == 1 && b == 2 && c == 3) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
