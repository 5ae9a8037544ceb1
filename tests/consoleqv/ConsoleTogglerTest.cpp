// The console's opening and closing, frame by frame on an injected clock,
// with a model file that has no animations (none is in the test's folder).
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleModel.h"
#include "consoleqv/ConsoleToggler.h"
#include "app/StartupValues.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/EngineClock.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Structure.h"
#include "gui/ComponentTree.h"
#include "support/AssertHooks.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "util/CommandProcessor.h"
#include "util/SlowableClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

uint32_t sTicks = 0;

class ConsoleTogglerTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    sTicks = 0;
    mClock = std::make_unique<SlowableClock>([] { return sTicks; });
    graphics::setEngineClock(mClock.get());
    {
      qvtest::AssertRecorder noLayouts;  // the test's folder has none
      console = Console::getInstance();
    }
    ComponentTree::getInstance()->createRoot(ConsoleToggler::kLayoutRoot, true);
    // Only the console's own hold counts here, not the main loop's.
    CommandProcessor::getInstance()->resumeProcessing(std::string());
    keeper = std::make_unique<qvtest::EventKeeper>();
  }
  void TearDown() override {
    keeper.reset();
    CommandProcessor::getInstance()->pauseProcessing(std::string());
    Console::destroyInstance();
    graphics::setEngineClock(nullptr);
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }

  // The console's frame step at the given time in milliseconds.
  void frameAt(uint32_t milliseconds) {
    sTicks = milliseconds;
    console->getToggler().update();
  }
  // Whether the console took the event: the handler after it never saw it.
  bool send(int type) {
    keeper->events.clear();
    Event event(type);
    EventDispatcher::processSingleEvent(&event);
    for (const Event& seen : keeper->events) {
      if (seen.type == type) return false;
    }
    return true;
  }
  ConsoleToggler& toggler() { return console->getToggler(); }
  static bool paused() { return CommandProcessor::getInstance()->isPaused(); }

  std::unique_ptr<SlowableClock> mClock;
  Console* console = nullptr;
  std::unique_ptr<qvtest::EventKeeper> keeper;
};

}  // namespace

TEST_F(ConsoleTogglerTest, AModelWithoutAnimationsOpensInThePauseAndFadeTimes) {
  qvtest::LogCapture log;
  EXPECT_TRUE(send(EvToggleConsole));  // taken: it opens the console
  EXPECT_TRUE(paused());
  EXPECT_EQ(toggler().getModelState(), ConsoleToggler::ModelOpening);
  EXPECT_TRUE(log.contains("MISSING ASSET?: models/vare_console_full_screen_anim.cob has no animation 'open'"));
  struct Frame {
    uint32_t at;
    int fade;
    float fraction;
  };
  const Frame frames[] = {
      {0, ConsoleToggler::PauseBeforeFadeIn, 0.0f},  // "open" finished at once
      {100, ConsoleToggler::PauseBeforeFadeIn, 0.0f},
      {201, ConsoleToggler::FadingIn, 0.0f},  // the fade starts after the pause
      {401, ConsoleToggler::FadingIn, 0.5f},
      {601, ConsoleToggler::FadingIn, 1.0f},  // exactly the fade time
      {602, ConsoleToggler::Shown, 1.0f},
  };
  for (const Frame& frame : frames) {
    frameAt(frame.at);
    EXPECT_EQ(toggler().getFadeState(), frame.fade) << frame.at;
    EXPECT_NEAR(console->getOpenFraction(), frame.fraction, 1e-4f) << frame.at;
    EXPECT_TRUE(toggler().isOpen()) << frame.at;
  }
  EXPECT_FALSE(paused());
  // Opening again while open changes nothing and is passed on.
  EXPECT_FALSE(send(EvOpenConsole));
}

TEST_F(ConsoleTogglerTest, ACloseWhileOpeningIsIgnoredAndALateFrameJumpsToTheEnd) {
  qvtest::LogCapture quiet("");
  ASSERT_TRUE(send(EvOpenConsole));
  EXPECT_FALSE(send(EvCloseConsole));
  EXPECT_FALSE(send(EvToggleConsole));  // moving: not taken
  frameAt(0);
  frameAt(300);  // the fade starts
  frameAt(800);  // more than the fade time later
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::Shown);
  EXPECT_FLOAT_EQ(console->getOpenFraction(), 1.0f);
  EXPECT_FALSE(paused());
}

TEST_F(ConsoleTogglerTest, ClosingFadesOutPausesAndPutsTheConsoleLayoutAway) {
  qvtest::LogCapture log;
  ASSERT_TRUE(send(EvOpenConsole));
  frameAt(0);
  frameAt(300);
  frameAt(800);
  ASSERT_EQ(toggler().getFadeState(), ConsoleToggler::Shown);
  EXPECT_TRUE(send(EvToggleConsole));  // closes
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::FadingOut);
  EXPECT_TRUE(paused());
  frameAt(1000);
  EXPECT_NEAR(console->getOpenFraction(), 0.5f, 1e-4f);
  frameAt(1300);
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::PauseAfterFadeOut);
  EXPECT_FLOAT_EQ(console->getOpenFraction(), 0.0f);
  log.clear();
  frameAt(1600);  // "close" starts and, missing, ends in the same frame
  EXPECT_TRUE(log.contains("has no animation 'close'"));
  EXPECT_EQ(toggler().getModelState(), ConsoleToggler::ModelClosed);
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::Hidden);
  bool active = true;
  ASSERT_TRUE(ComponentTree::getInstance()->getRootActiveState(ConsoleToggler::kLayoutRoot, active));
  EXPECT_FALSE(active);
  EXPECT_FALSE(paused());  // no scenario was loaded, so none starts
  // Each missing animation is reported once.
  log.clear();
  ASSERT_TRUE(send(EvOpenConsole));
  EXPECT_FALSE(log.contains("MISSING ASSET?"));
}

// A console model whose frame has animations of its own: they play while
// the console moves and are held still whenever it is at rest, closed or
// open, whatever set them going.
TEST_F(ConsoleTogglerTest, TheModelsOwnAnimationIsStoppedAtRest) {
  qvtest::LogCapture quiet("");
  graphics::KeyframeHelper keys;
  keys.setPositionKey(0, math::Vector(0, 0, 0));
  keys.setPositionKey(10, math::Vector(0, 3, 0));
  keys.prepareKeyframes();
  keys.setFPS(10);
  for (const char* name : {"open", "close", "idle"}) keys.addAnimation(graphics::KeyframeAnimation(name, "", 0, 10));
  graphics::Structure* geometry = ConsoleModel::getInstance()->getGeometry();
  ASSERT_NE(geometry, nullptr);
  struct Restore {
    graphics::Structure* geometry;
    ~Restore() { geometry->setKeyframes(nullptr); }
  } restore{geometry};
  geometry->setKeyframes(&keys);

  ASSERT_TRUE(keys.playAnimation("idle"));
  frameAt(0);
  EXPECT_FALSE(keys.isPlaying()) << "closed";
  ASSERT_TRUE(send(EvOpenConsole));
  EXPECT_EQ(keys.getCurrentAnimName(), "open");
  keys.update(0.5);
  frameAt(500);
  EXPECT_TRUE(keys.isPlaying()) << "opening";
  EXPECT_EQ(toggler().getModelState(), ConsoleToggler::ModelOpening);
  keys.update(0.6);  // "open" ends
  frameAt(1100);
  EXPECT_EQ(toggler().getModelState(), ConsoleToggler::ModelOpen);
  ASSERT_TRUE(keys.playAnimation("idle"));
  keys.update(0.2);
  frameAt(1200);
  EXPECT_FALSE(keys.isPlaying()) << "open";
  const float held = keys.getCurrentFrame();
  keys.update(0.2);
  EXPECT_EQ(keys.getCurrentFrame(), held);
}
