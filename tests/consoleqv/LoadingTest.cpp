// The loading brackets and the frames drawn by hand inside them.
#include "FakeShellHost.h"
#include "consoleqv/Loading.h"
#include "consoleqv/LoadingIndicator.h"
#include "app/StartupValues.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/MouseCursor.h"
#include "support/EventKeeper.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

namespace {

// Counts the frames that the shell host is asked to draw, and starts each test with an empty
// dispatcher.
class LoadingTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    EventDispatcher::reset();
    mShell.onDrawFrame = [this] { ++frames; };
  }
  void TearDown() override {
    // The callback holds this fixture's address, so it is dropped before anything else is put
    // back.
    mShell.onDrawFrame = nullptr;
    // The loading flag and the pointer are shared by the whole process; resetting them here keeps
    // a test that ended inside the brackets from affecting the next.
    namedFlags().set("areLoading", false);
    MouseCursor::getInstance()->setVisible(true);
    EventDispatcher::reset();
  }
  int frames = 0;

private:
  qvtest::FakeShellHost mShell;
};

int count(const std::vector<Event>& events, int type) {
  int n = 0;
  for (const Event& event : events) n += event.type == type ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(LoadingTest, FramesAreDrawnOnlyInsideTheBrackets) {
  // Outside the brackets the call does nothing: the count is 0 before them and stays at 2 after
  // them.
  drawLoadingFrame();
  EXPECT_EQ(frames, 0);
  beginLoading();
  drawLoadingFrame();
  drawLoadingFrame();
  EXPECT_EQ(frames, 2);
  endLoading();
  drawLoadingFrame();
  EXPECT_EQ(frames, 2);
}

TEST_F(LoadingTest, TheStartIsDeliveredAtOnceAndTheFinishQueued) {
  qvtest::EventKeeper keeper;
  beginLoading();
  EXPECT_EQ(count(keeper.events, EvConsoleStartLoadingUI), 1);
  // The keeper has already seen the start event while the queue is empty, so it was dispatched
  // directly and did not wait for processQueue.
  EXPECT_FALSE(EventDispatcher::hasEvents());
  endLoading();
  EXPECT_EQ(count(keeper.events, EvConsoleFinishLoadingUI), 0);
  // Runs the queue until nothing is left; only now does the finish event reach the keeper.
  while (EventDispatcher::processQueue()) {
  }
  EXPECT_EQ(count(keeper.events, EvConsoleFinishLoadingUI), 1);
}

TEST_F(LoadingTest, ThePointerIsHiddenThenShownEvenWhenItWasHiddenBefore) {
  MouseCursor::getInstance()->setVisible(false);
  beginLoading();
  EXPECT_FALSE(MouseCursor::getInstance()->isVisible());
  // The earlier state is not remembered: endLoading shows the pointer whatever it was before.
  endLoading();
  EXPECT_TRUE(MouseCursor::getInstance()->isVisible());
}

TEST_F(LoadingTest, TheIndicatorPassesItsAlphaOnAndLaysOutOnlyWhenShown) {
  LoadingIndicator indicator(Color(0, 0, 0, 200), Color(0, 255, 0, 255), Color(0, 96, 0, 255));
  indicator.setSize(2000.0f, 600.0f);
  indicator.setAlpha(0.5f);
  EXPECT_FLOAT_EQ(indicator.getLabel().getAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(indicator.getBackground().getAlpha(), 0.5f);
  EXPECT_TRUE(indicator.getDrawBorder());
  indicator.drawSelf();  // not loading: nothing, not even the layout
  EXPECT_TRUE(indicator.needsLayout());
}

// Hidden between loads, the indicator must not catch the pointer meant for
// the buttons under it.
TEST_F(LoadingTest, TheIndicatorIsHitOnlyWhileItShows) {
  LoadingIndicator indicator(Color(0, 0, 0, 200), Color(0, 255, 0, 255), Color(0, 96, 0, 255));
  indicator.setName("LoadingIndicator");
  indicator.setSize(2000.0f, 600.0f);
  EXPECT_EQ(indicator.componentNameAt(1000.0f, 300.0f), "");
  beginLoading();
  EXPECT_EQ(indicator.componentNameAt(1000.0f, 300.0f), "LoadingIndicator");
  // x 2500 lies beyond the width of 2000, so even a showing indicator is not hit there.
  EXPECT_EQ(indicator.componentNameAt(2500.0f, 300.0f), "");
  endLoading();
  EXPECT_EQ(indicator.componentNameAt(1000.0f, 300.0f), "");
}
