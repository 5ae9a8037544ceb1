/*
 * Checks when Activate and Deactivate switch the game on or off and when a lock or the current
 * state refuses them. Both work on the global GameState, the display's two locks and the music
 * player, so each table row sets the state and locks, makes one call and then compares state,
 * locks, music calls and log.
 */
#include "FakeDisplay.h"
#include "app/Activation.h"
#include "app/GameState.h"
#include "RecordingMusicPlayer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// GameState is global, so it is reset on both sides of a test.
struct ActivationFixture : testing::Test {
  void SetUp() override { GameState::reset(); }
  void TearDown() override { GameState::reset(); }
  FakeDisplay display;
  RecordingMusicPlayer music;
};

}  // namespace

TEST_F(ActivationFixture, TheActivationTable) {
  struct Case {
    bool active;
    bool activateLocked;
    bool deactivateLocked;
    bool activate;  // else deactivate
    const char* logged;
    bool activeAfter;
    bool activateLockedAfter;
    int musicChanges;
  };
  // Row three goes through: inactive and unlocked becomes active, takes the activate lock and
  // resumes the music once. Row six undoes that. The others are refused and change nothing.
  const Case cases[] = {
      {true, false, false, true, "Activate: already activated", true, false, 0},
      {false, true, false, true, "Activate: activate locked", false, true, 0},
      {false, false, false, true, nullptr, true, true, 1},
      {false, true, false, false, "Deactivate: already deactivated", false, true, 0},
      {true, true, true, false, "Deactivate: deactivate locked", true, true, 0},
      {true, true, false, false, nullptr, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << " locked " << c.activateLocked << " "
                                    << (c.activate ? "Activate" : "Deactivate"));
    GameState::setActive(c.active);
    display.setActivateLocked(c.activateLocked);
    display.setDeactivateLocked(c.deactivateLocked);
    music.calls.clear();
    qvtest::LogCapture log("V");
    if (c.activate) {
      Activate();
    } else {
      Deactivate();
    }
    EXPECT_EQ(GameState::isActive(), c.activeAfter);
    EXPECT_EQ(display.isActivateLocked(), c.activateLockedAfter);
    EXPECT_EQ(display.isDeactivateLocked(), c.deactivateLocked) << "the deactivate lock only holds during Deactivate";
    const std::vector<std::string> musicCalls{c.activate ? "resume" : "pause"};
    EXPECT_EQ(music.calls, c.musicChanges ? musicCalls : std::vector<std::string>{});
    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.activate ? "Activate" : "Deactivate");
    if (c.logged != nullptr) {
      // A refusal logs its reason as the second line, after the name of the call.
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.logged);
    }
  }
}

TEST_F(ActivationFixture, IconifyThenRestoreAndANewWindowClearsTheLock) {
  Deactivate();
  EXPECT_FALSE(GameState::isActive());
  EXPECT_EQ(display.deactivations, 1);
  Activate();
  // Refused as already active, so the counts below stay at one.
  Activate();
  EXPECT_TRUE(GameState::isActive());
  EXPECT_EQ(display.activations, 1);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"pause", "resume"}));

  // Cleared by something other than Deactivate: refused until a window is made.
  GameState::setActive(false);
  // The lock taken by the last successful Activate is still held.
  Activate();
  EXPECT_FALSE(GameState::isActive());
  display.initWindow();
  Activate();
  EXPECT_TRUE(GameState::isActive());
}
