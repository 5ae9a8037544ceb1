/*
 * Feeds OptionsScreenManager slider and login events and checks where the values end up: the
 * player's records, the registry, the event queue and the sliders. SetUp builds the tree with its
 * sliders and the display callbacks, logs the user in, and asks for the manager last. The tests
 * call its handleEvent() directly, so nothing has to be dispatched first. Since queuedEvents()
 * empties the queue as it reads, a count covers what came after the previous read.
 */
#include "GuiFixture.h"
#include "ScreenMatch.h"

#include "FakeShellHost.h"
#include "screens/options/OptionsScreenManager.h"
#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/vcSlider.h"
#include "sound/CDAudio.h"
#include "sound/MixerVolume.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

namespace {

// The three sliders in a tree of their own, a display whose gamma accepts
// values above 0 and below 2, and the user "ada" logged in.
struct OptionsScreenTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    ComponentTree::resetInstance();
    ComponentTree* tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("OptionsQuit");
    cd = add(mode, new vcSlider(0.0f, 100.0f, 50.0f, 1.0f, 1.0f), "CDVolumeSlider");
    fx = add(mode, new vcSlider(0.0f, 100.0f, 50.0f, 1.0f, 1.0f), "FXVolumeSlider");
    gamma = add(mode, new vcSlider(0.3f, 1.9f, 1.0f, 0.1f, 0.1f), "GammaSlider");
    shell.onGetGamma = [this] { return displayGamma; };
    shell.onSetGamma = [this](float value) {
      // Both bounds are excluded, and the negated form also refuses a NaN, which fails both
      // comparisons.
      if (!(value > 0.0f && value < 2.0f)) return false;
      displayGamma = value;
      return true;
    };
    ASSERT_TRUE(match.users().login("ada"));
    screen = OptionsScreenManager::getInstance();
  }
  void TearDown() override {
    // The manager goes first, while the tree and the callbacks it was created over still stand.
    OptionsScreenManager::destroyInstance();
    shell.onGetGamma = nullptr;
    shell.onSetGamma = nullptr;
    ComponentTree::resetInstance();
    GuiTest::TearDown();
  }
  // The tree takes the slider through an RCPtr; the returned raw pointer is never deleted here and
  // serves until TearDown resets the tree.
  vcSlider* add(RegionMode& mode, vcSlider* slider, const std::string& name) {
    slider->setName(name);
    mode.addComponent(RCPtr<ConsoleComponent>(slider));
    return slider;
  }
  // Sends the event a slider would send without moving the widget, so a value beyond 100 or an
  // unknown name can be tried too.
  void move(const std::string& slider, float value, int type = EvMinorChange) {
    Event event(type, slider, "", 0, 0, 0, 0, value);
    screen->handleEvent(event);
  }
  int volumeEvents() {
    int count = 0;
    for (const Event& event : queuedEvents()) count += event.type == EvSliderVolumeAdjustUI;
    return count;
  }

  qvtest::ScreenMatch match;
  vcSlider* cd = nullptr;
  vcSlider* fx = nullptr;
  vcSlider* gamma = nullptr;
  float displayGamma = 1.0f;
  qvtest::FakeShellHost shell;
  OptionsScreenManager* screen = nullptr;
};

TEST_F(OptionsScreenTest, SlidersApplyAndStoreTheirValues) {
  queuedEvents();
  move("FXVolumeSlider", 30.0f);
  move("FXVolumeSlider", 35.0f, EvMajorChange);
  EXPECT_EQ(volumeEvents(), 2);
  EXPECT_EQ(match.floatRecord("DefaultFXVolumePercentage"), 35.0f);
  move("CDVolumeSlider", 150.0f);
  EXPECT_EQ(volumeEvents(), 0);
  // Stored as the slider reported it, unclamped.
  EXPECT_EQ(match.floatRecord("DefaultCDVolumePercentage"), 150.0f);
  // Names are matched by case, and neither event touches the FX record, which stays 35.
  move("fxvolumeslider", 10.0f);
  move("Other", 10.0f);
  EXPECT_EQ(volumeEvents(), 0);
  EXPECT_EQ(match.floatRecord("DefaultFXVolumePercentage"), 35.0f);
}

TEST_F(OptionsScreenTest, GammaIsStoredOnlyWhenTheDisplayTakesIt) {
  util::RegEntry& stored = util::RegistryMap::lookup(ConsoleShellHost::kGammaKey);
  for (float refused : {2.0f, 0.0f}) {
    move("GammaSlider", refused);
    EXPECT_FALSE(stored.exists()) << refused;
  }
  move("GammaSlider", 1.5f);
  EXPECT_EQ(displayGamma, 1.5f);
  ASSERT_TRUE(stored.exists());
  // The registry holds text with three decimals: 1.5 becomes "1.500".
  EXPECT_EQ(stored.getString(), "1.500");
  EXPECT_EQ(volumeEvents(), 0);
}

TEST_F(OptionsScreenTest, TheSlidersShowThePlayingVolumesBeforeAnyLogin) {
  MixerVolume probe(kEffectsMixer);
  // No login event has reached the manager yet; a key press, which concerns no slider, must be
  // enough to bring the sliders to the playing volumes.
  Event first(EvKeyPress);
  screen->handleEvent(first);
  EXPECT_EQ(fx->snappedValue(), probe.getVolume());
  EXPECT_EQ(cd->snappedValue(), CDAudio::getInstance()->getVolume());
  // A new player, without volume records, keeps them where they are.
  const float shownFX = fx->snappedValue();
  Event login(EvLoginUserChanged);
  screen->handleEvent(login);
  EXPECT_EQ(fx->snappedValue(), shownFX);
}

TEST_F(OptionsScreenTest, ALoginAppliesTheUsersVolumesAndShowsThem) {
  MixerVolume probe(kEffectsMixer);
  const float before = probe.getVolume();
  Event login(EvLoginUserChanged);
  screen->handleEvent(login);
  EXPECT_EQ(probe.getVolume(), before);
  EXPECT_EQ(fx->snappedValue(), before);
  EXPECT_NEAR(gamma->snappedValue(), 1.0f, 1e-5f);
  ASSERT_TRUE(match.users().setFloatRecord("DefaultFXVolumePercentage", 40.0f));
  ASSERT_TRUE(match.users().setFloatRecord("DefaultCDVolumePercentage", 70.0f));
  // The same event as before now finds records, so the sliders go to 40 and 70.
  screen->handleEvent(login);
  // Without a sound device the gains read 0; the sliders show the records.
  EXPECT_EQ(fx->snappedValue(), 40.0f);
  EXPECT_EQ(cd->snappedValue(), 70.0f);
}

}  // namespace
