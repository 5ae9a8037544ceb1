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
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "util/CommandProcessor.h"
#include "util/SlowableClock.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  EXPECT_TRUE(send(EvCloseConsole));  // Go closes it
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

namespace {

bool sMatchUnderWay = false;
bool matchUnderWay() { return sMatchUnderWay; }

// The toggle key as the match under way (or none) finds it.
class ConsoleToggleKeyTest : public ConsoleTogglerTest {
protected:
  void SetUp() override {
    ConsoleTogglerTest::SetUp();
    sMatchUnderWay = false;
    ConsoleToggler::setMatchQuery(&matchUnderWay);
    World::getInstance()->unpause();
  }
  void TearDown() override {
    ConsoleToggler::setMatchQuery(nullptr);
    World::getInstance()->unpause();
    ConsoleTogglerTest::TearDown();
  }
  // Frames from the given time until the console is at rest, open or
  // closed (a match's frame steps it no further once it is closed).
  void settle(uint32_t from) {
    for (uint32_t at = from; at < from + 3000; at += 50) {
      frameAt(at);
      const bool closed = toggler().getModelState() == ConsoleToggler::ModelClosed &&
                          toggler().getFadeState() == ConsoleToggler::Hidden;
      if (at > from && (toggler().getFadeState() == ConsoleToggler::Shown || closed)) return;
    }
  }
  // The queued console lines, delivered.
  std::vector<std::string> consoleLines() {
    keeper->events.clear();
    while (EventDispatcher::processQueue()) {
    }
    std::vector<std::string> lines;
    for (const Event& seen : keeper->events) {
      if (seen.type == EvDoDisplayConsoleString) lines.push_back(seen.s);
    }
    return lines;
  }
  static bool layoutActive() {
    bool active = false;
    return ComponentTree::getInstance()->getRootActiveState(ConsoleToggler::kLayoutRoot, active) && active;
  }
};

}  // namespace

// In the menus there is no match to go back to: the console stays open
// over them, the line says why, and nothing starts.
TEST_F(ConsoleToggleKeyTest, WithNoMatchTheKeyLeavesTheMenusOpenAndSaysSo) {
  qvtest::LogCapture log;
  ASSERT_TRUE(send(EvOpenConsole));
  settle(0);
  ASSERT_EQ(toggler().getFadeState(), ConsoleToggler::Shown);
  consoleLines();
  EXPECT_TRUE(send(EvToggleConsole)) << "taken: nothing after the console acts on it";
  EXPECT_EQ(consoleLines(), std::vector<std::string>{ConsoleToggler::kNoMatchLine});
  settle(3000);
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::Shown);
  EXPECT_TRUE(toggler().isOpen());
  EXPECT_TRUE(layoutActive());
  EXPECT_FLOAT_EQ(console->getOpenFraction(), 1.0f);
  EXPECT_FALSE(paused()) << "commands still run";
  EXPECT_FALSE(log.contains("did not finish"));
}

// During a match the key opens the console over it, the match waiting, and
// closes it again onto the same match: the world goes on, nothing starts
// anew, and the other roots of the match keep their own opacity.
TEST_F(ConsoleToggleKeyTest, DuringAMatchTheKeyOpensTheConsoleOverItAndGoesBack) {
  qvtest::LogCapture log;
  ComponentTree* tree = ComponentTree::getInstance();
  tree->createRoot("EndGameLayout", true);
  tree->regionWithName("EndGameLayout")->setAlpha(1.0f);
  sMatchUnderWay = true;
  ASSERT_TRUE(send(EvToggleConsole));
  EXPECT_TRUE(toggler().isOverMatch());
  EXPECT_TRUE(World::getInstance()->isPaused()) << "the match waits";
  EXPECT_TRUE(layoutActive());
  settle(0);
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::Shown) << "open without the model's animation";
  EXPECT_FALSE(paused());
  ASSERT_TRUE(send(EvToggleConsole));
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::FadingOut);
  settle(3000);
  EXPECT_EQ(toggler().getModelState(), ConsoleToggler::ModelClosed);
  EXPECT_EQ(toggler().getFadeState(), ConsoleToggler::Hidden);
  EXPECT_FALSE(layoutActive());
  EXPECT_FALSE(toggler().isOverMatch());
  EXPECT_FALSE(World::getInstance()->isPaused()) << "back to the match";
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(tree->regionWithName("EndGameLayout")->getAlpha(), 1.0f);
  EXPECT_FALSE(log.contains("did not finish"));
  EXPECT_FALSE(log.contains("has no animation")) << "no animation is asked of the model over a match";
}

// A match that was paused already (its menu open) stays paused when the
// console closes; a match that ends under the console leaves it open over
// the menus, where the key has no match to go back to.
TEST_F(ConsoleToggleKeyTest, TheConsoleOverAMatchLeavesAPauseAndAnEndedMatchAlone) {
  qvtest::LogCapture quiet("");
  sMatchUnderWay = true;
  World::getInstance()->pause();
  ASSERT_TRUE(send(EvToggleConsole));
  settle(0);
  ASSERT_TRUE(send(EvToggleConsole));
  settle(3000);
  EXPECT_TRUE(World::getInstance()->isPaused());

  ASSERT_TRUE(send(EvToggleConsole));
  settle(6000);
  sMatchUnderWay = false;
  frameAt(9000);
  EXPECT_FALSE(toggler().isOverMatch());
  consoleLines();
  EXPECT_TRUE(send(EvToggleConsole));
  EXPECT_EQ(consoleLines(), std::vector<std::string>{ConsoleToggler::kNoMatchLine});
  EXPECT_TRUE(toggler().isOpen());
}

// Opened over a match on a screen that builds on the vehicle, the console
// shows the vehicles screen and says why; elsewhere it keeps its screen.
TEST_F(ConsoleToggleKeyTest, OverAMatchTheBuildingScreensGiveWayToTheVehicles) {
  ScreenRegion* region = ComponentTree::getInstance()->regionWithName(ConsoleToggler::kLayoutRoot);
  for (const char* mode : {"ScenarioMode", "VehicleMode", "ComponentMode", "WiringMode"}) region->getOrCreateMode(mode);
  struct Case {
    const char* shown;
    bool underWay;
    const char* after;
    std::vector<std::string> said;
  };
  const std::vector<std::string> refused{ConsoleToggler::kVehiclesUnderMatchLine};
  for (const Case& c : {Case{"WiringMode", true, "VehicleMode", refused},
                        Case{"ComponentMode", true, "VehicleMode", refused},
                        Case{"ScenarioMode", true, "ScenarioMode", {}},
                        Case{"WiringMode", false, "WiringMode", {}}}) {
    sTicks = 0;
    // The console's screen as the last close left it.
    ComponentTree::getInstance()->setRootActiveState(ConsoleToggler::kLayoutRoot, true);
    ComponentTree::getInstance()->setActiveMode(c.shown);
    ComponentTree::getInstance()->setRootActiveState(ConsoleToggler::kLayoutRoot, false);
    sMatchUnderWay = c.underWay;
    ASSERT_TRUE(send(EvOpenConsole)) << c.shown;
    EXPECT_EQ(consoleLines(), c.said) << c.shown;
    EXPECT_TRUE(ComponentTree::getInstance()->isModeActive(c.after)) << c.shown;
    if (!c.underWay) break;  // the last case: closed, it would start a run
    settle(0);
    ASSERT_TRUE(send(EvToggleConsole));
    settle(3000);
  }
}
