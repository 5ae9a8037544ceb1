/*
 * Steps the countdown by hand and watches the three things it drives: its layout, the value on its
 * button and the paused state of the world. start() fills the count with three seconds and pauses
 * the world; update() takes time off, and the world runs again once nothing is left. The countdown
 * is a singleton, so the tests reach it through countdown().
 */
#include "ShellFixture.h"
#include "app/Countdown.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

class CountdownTest : public qvtest::ShellTest {
protected:
  Countdown* countdown() { return Countdown::getInstance(); }
};

}  // namespace

TEST_F(CountdownTest, HalfSecondStepsShowTwoOneAndZeroThenTheWorldStarts) {
  countdown()->start();
  EXPECT_TRUE(world()->isPaused());
  std::vector<float> shownValues;
  // The time left goes 2.5, 2.0, 1.5, 1.0, 0.5, and the button shows the whole seconds of it: 2,
  // 2, 1, 1, 0. A shown zero therefore still has half a second to run.
  for (int step = 0; step < 5; ++step) {
    countdown()->update(0.5f);
    shownValues.push_back(mButton->snappedValue());
    EXPECT_TRUE(shown(Countdown::kLayoutName));
    EXPECT_TRUE(world()->isPaused());
  }
  countdown()->update(0.5f);
  shownValues.push_back(mButton->snappedValue());
  EXPECT_EQ(shownValues, (std::vector<float>{2, 2, 1, 1, 0, 0}));
  EXPECT_FALSE(countdown()->isCounting());
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  EXPECT_FALSE(world()->isPaused()) << "the world runs once three seconds have passed";
}

TEST_F(CountdownTest, SingleStepsOfEveryLength) {
  struct Case {
    float step;
    float shownValue;  // after the button clamps it into 0..3
    bool counting;
  };
  const Case cases[] = {
      {4.0f, 0.0f, false},  // -1 clamps to 0; the count is over at once
      {0.0f, 3.0f, true},
      {2.9f, 0.0f, true},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
  };
  for (const Case& c : cases) {
    // Starting again refills the count, so no case depends on the one before. For 2.9 there is 0.1
    // left: the button shows 0 while the count goes on.
    countdown()->start();
    countdown()->update(c.step);
    EXPECT_EQ(mButton->snappedValue(), c.shownValue) << c.step;
    EXPECT_EQ(countdown()->isCounting(), c.counting) << c.step;
    EXPECT_EQ(world()->isPaused(), c.counting) << c.step;
  }
}

TEST_F(CountdownTest, FrozenTimeDoesNotCountAndARestartUnfreezes) {
  countdown()->start();
  countdown()->update(0.5f);
  countdown()->pause();
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  // Four seconds would use up the remaining 2.5 if a paused count still ran.
  for (int step = 0; step < 4; ++step) countdown()->update(1.0f);
  EXPECT_EQ(countdown()->getRemaining(), 2.5f);
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  countdown()->resume();
  EXPECT_TRUE(shown(Countdown::kLayoutName));
  countdown()->update(0.5f);
  EXPECT_EQ(countdown()->getRemaining(), 2.0f);

  countdown()->pause();
  countdown()->start();
  EXPECT_FALSE(countdown()->isPaused());
  EXPECT_EQ(countdown()->getRemaining(), Countdown::kLength);
}

TEST_F(CountdownTest, AnIdleCountHidesItsLayoutAndLeavesTheWorld) {
  // Switched on by hand, so that the idle update has something to hide.
  ComponentTree::getInstance()->setRootActiveState(Countdown::kLayoutName, true);
  countdown()->update(0.1f);
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  EXPECT_FALSE(world()->isPaused());
  EXPECT_EQ(mButton->snappedValue(), 0.0f);
}

TEST_F(CountdownTest, AMissingButtonEndsTheProgram) {
  ComponentTree::resetInstance();
  qvtest::buildLayout<ConsoleComponent>(Countdown::kLayoutName, nullptr);
  // Runs in a child process because the missing button ends the program, which would take the test
  // run with it.
  qvtest::ChildResult child = qvtest::runInChild([this] {
    countdown()->update(0.1f);
    return 0;
  });
  EXPECT_TRUE(child.exited);
  EXPECT_NE(child.status, 0);
  EXPECT_NE(child.err.find("Couldn't find component of correct type with name: [CountdownButton]."), std::string::npos)
      << child.err;
}
