/*
 * Hands made-up key events straight to the key listener and checks its answer and its effects. An
 * answer of true means that the key is taken, and false that it goes on to others. The window
 * actions are replaced by functions that note their names in a shared list. The listener works on
 * global state, such as the game mode, the animation bank, the debug flags and the event queue, so
 * the fixture sets that up before each test and clears up after it.
 */
#include "app/GameState.h"
#include "app/KeyListener.h"
#include "app/StartupValues.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/LightManager.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "support/NamedAnimations.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> sWindowCalls;
// What the recorded full-screen action reports as the new state. SetUp does not reset it, so a
// test that depends on it sets it first.
bool sFullScreenAfterToggle = true;

const KeyListener::WindowOps kRecordingOps = {
    [] {
      sWindowCalls.push_back("fullscreen");
      return sFullScreenAfterToggle;
    },
    [] { sWindowCalls.push_back("iconify"); },
    [] { sWindowCalls.push_back("grab"); },
};

// Takes every event, to see what the listener posted.
struct EventCatcher : event::EventHandler {
  bool handleEvent(Event& event) override {
    caught.push_back(event.type);
    return true;
  }
  std::vector<int32_t> caught;
};

constexpr int32_t kNoMod = 0;
constexpr int32_t kAlt = Event::kModAlt;
constexpr int32_t kCtrl = Event::kModControl;

struct KeyListenerTest : testing::Test {
  void SetUp() override {
    GameState::reset();
    registerDebugFlags();
    EventDispatcher::reset();
    KeyListener::resetAnimationBank();
    KeyListener::setWindowOps(&kRecordingOps);
    sWindowCalls.clear();
  }
  // Takes out the recording actions and puts back what the viewer keys may have changed. The next
  // test relies on vertex lighting being on and the game state being fresh.
  void TearDown() override {
    KeyListener::setWindowOps(nullptr);
    ObjectPool::cleanup();
    EventDispatcher::reset();
    LightManager::enableVertexLighting();
    GameState::reset();
  }
  // Calls the listener directly and not through the dispatcher, so the result is the listener's
  // own answer. Without a text the event carries no character.
  static bool press(int32_t key, int32_t mod = kNoMod, const std::string& text = "") {
    Event event(EvKeyPress, "", "", 0, 0, mod, key, 0.0f, text, Event::kMaskAll);
    return KeyListener::getInstance()->handleEvent(event);
  }
  static bool release(int32_t key) {
    Event event(EvKeyRelease, "", "", 0, 0, kNoMod, key, 0.0f, "", Event::kMaskAll);
    return KeyListener::getInstance()->handleEvent(event);
  }

  qvtest::ConfigScope config;
};

}  // namespace

TEST_F(KeyListenerTest, TheWindowKeysAreTakenInEveryModeAndOtherKeysAreNot) {
  for (bool viewer : {false, true}) {
    GameState::reset();
    GameState::setMode(GameState::kInConsole);
    GameState::setViewerMode(viewer);
    sWindowCalls.clear();
    EXPECT_TRUE(press(13, kAlt));
    EXPECT_TRUE(press(122, kCtrl | Event::kModShift)) << "other modifiers may be held as well";
    EXPECT_TRUE(press(103, kCtrl));
    // The same keys with no modifier, with the wrong one, or on release must be refused. The list
    // compared below would show an extra entry if one of them still ran an action.
    EXPECT_FALSE(press(13)) << "Return alone goes on to the GUI";
    EXPECT_FALSE(press(122, kAlt));
    EXPECT_FALSE(release(103));
    EXPECT_EQ(sWindowCalls, (std::vector<std::string>{"fullscreen", "iconify", "grab"})) << viewer;
  }
}

TEST_F(KeyListenerTest, FullScreenIsStoredAsTheWindowNowStands) {
  util::RegEntry& setting = util::RegistryMap::lookup("user/rodevedod/world/fullscreen");
  sFullScreenAfterToggle = true;
  press(13, kAlt);
  EXPECT_EQ(setting.getFloat(), 1.0f);
  // The same key press now has to store 0. The setting follows what the action returns and is not
  // simply set to 1 or worked out from the key.
  sFullScreenAfterToggle = false;
  press(13, kAlt);
  EXPECT_EQ(setting.getFloat(), 0.0f);
  EXPECT_TRUE(setting.exists());
}

TEST_F(KeyListenerTest, EveryKeyPressRecordsItsCharacterSignExtended) {
  press(97, kNoMod, "a");
  EXPECT_EQ(GameState::getLastKeyHit(), 'a');
  // The byte 0xe9 is 233, which as a signed 8-bit character is 233 - 256 = -23.
  press(233, kNoMod, "\xe9");
  EXPECT_EQ(GameState::getLastKeyHit(), -23);
  press(292);  // F11: the profiler report, and the key goes on
  EXPECT_EQ(GameState::getLastKeyHit(), 0);
  release(98);
  EXPECT_EQ(GameState::getLastKeyHit(), 0) << "releases record nothing";
}

TEST_F(KeyListenerTest, TheKeypadChoosesAnimationsInBanksOfTen) {
  GameState::setViewerMode(true);
  // The bank starts at 0, so one step of ten down wraps round to 90.
  press(269);
  EXPECT_EQ(KeyListener::getAnimationBank(), 90);
  for (int i = 0; i < 11; ++i) press(270);
  EXPECT_EQ(KeyListener::getAnimationBank(), 0) << "90 + 110 wraps at 100";
  press(270);
  // A viewer model whose animation 13 is "wave": the key of digit 3 in bank
  // 10 starts it.
  graphics::Structure waving;
  graphics::Model mesh("arm");
  std::vector<std::string> names;
  // Only number 13 is "wave". A listener that ignored the bank would start number 3, "still3",
  // which is checked further down.
  for (int i = 0; i < 14; ++i) names.push_back(i == 13 ? "wave" : "still" + std::to_string(i));
  graphics::KeyframeHelper* animations = qvtest::namedAnimations(names);
  mesh.setKeyframeHelper(animations);
  waving.addSubModel(mesh);
  // The model is filed under a name, so adding it by that name needs no model file. The filed
  // models are cleared before the test ends.
  Parser::addTestModel("models/keys-waving.cob", waving);
  Visible& model = *new Visible;
  model.addModel("models/keys-waving.cob", nullptr, nullptr, nullptr);
  GameState::setViewerObjectID(RegisterVisible(&model));
  // Key 256 stands for digit 0, so 259 is digit 3, and 10 + 3 = 13. The key starts the animation
  // and is still passed on.
  EXPECT_FALSE(press(259));
  // The helper's pointer was kept so that the test can move the model's animation on by hand; its
  // end is seen through the model.
  animations->update(0.1);
  EXPECT_TRUE(model.animationJustFinished("wave"));
  EXPECT_FALSE(model.animationJustFinished("still3"));
  Parser::clearTestModels();
  // No object here has this number. The failed lookup must end in a log line, not in an exception
  // that leaves the listener.
  GameState::setViewerObjectID(999);
  qvtest::LogCapture log("e");
  EXPECT_FALSE(press(256));
  EXPECT_TRUE(log.contains("BuildViewer: ObjectIDException encountered while trying to play animation."));
}

TEST_F(KeyListenerTest, ViewerKeysSpinLightSpeedToggleTheHudAndQuit) {
  GameState::setViewerMode(true);
  press(276);
  press(276);
  press(275);
  // Key 276 adds and key 275 takes away; the result fits steps of 0.2, as 0.2 + 0.2 - 0.2 = 0.2.
  // The tolerance allows for float rounding.
  EXPECT_NEAR(GameState::getViewerSpin(), 0.2f, 1e-6);
  press(304);
  EXPECT_EQ(GameState::getMoveSpeedFactor(), 5.0f);
  // The first speed key is not released. The factor is set and not multiplied, or 5.0 times 0.2
  // would give 1.0. Releasing 303, which was never pressed, still restores 1.0.
  press(306);
  EXPECT_EQ(GameState::getMoveSpeedFactor(), 0.2f);
  release(303);
  EXPECT_EQ(GameState::getMoveSpeedFactor(), 1.0f);
  press(108);
  EXPECT_FALSE(LightManager::isVertexLightingEnabled());
  press(108);
  EXPECT_TRUE(LightManager::isVertexLightingEnabled());
  const bool hud = namedFlags().get("drawDebugHUD");
  press(113);
  EXPECT_EQ(namedFlags().get("drawDebugHUD"), !hud);
  EventCatcher catcher;
  EventDispatcher::addHandler(&catcher, EventDispatcher::kPriorityScreens);
  EXPECT_FALSE(press(27));
  // The key press only queues the exit event; the catcher sees it once the queue is processed.
  EventDispatcher::processQueue();
  EXPECT_EQ(catcher.caught, (std::vector<int32_t>{EvExitGame}));
  // The catcher is a local object, so it has to leave the dispatcher before it goes out of scope.
  EventDispatcher::removeHandler(&catcher);
}

TEST_F(KeyListenerTest, OutsideTheViewerItsKeysDoNothing) {
  GameState::setMode(GameState::kInConsole);
  const bool hud = namedFlags().get("drawDebugHUD");
  // The viewer's keys, each of which has an effect in the two tests above, must now be refused and
  // change nothing, and the last must not queue an exit.
  for (int32_t key : {276, 275, 270, 269, 304, 306, 108, 113, 27}) EXPECT_FALSE(press(key)) << key;
  release(304);
  EXPECT_EQ(GameState::getViewerSpin(), 0.0f);
  EXPECT_EQ(KeyListener::getAnimationBank(), 0);
  EXPECT_EQ(GameState::getMoveSpeedFactor(), 1.0f);
  EXPECT_TRUE(LightManager::isVertexLightingEnabled());
  EXPECT_EQ(namedFlags().get("drawDebugHUD"), hud);
  EXPECT_FALSE(EventDispatcher::hasEvents());
}
