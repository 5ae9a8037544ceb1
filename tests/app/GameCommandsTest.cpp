/*
 * Runs console commands as typed lines and checks their replies and what they change in the game
 * state, the world and the music player. Some commands act directly, while togglepause and quit
 * work through events that the game handler carries out, so the fixture registers that handler
 * before each test. Togglepause has its effect by the time it returns, but quit leaves its event
 * in the queue until the next delivery.
 */
#include "ShellFixture.h"
#include "app/GameCommands.h"
#include "app/GameHandler.h"
#include "app/QuitCommand.h"
#include "RecordingMusicPlayer.h"
#include "util/ConsoleCommand.h"
#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameCommandsTest : public qvtest::ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    anchorGameCommands();
    anchorQuitCommand();
    // The game handler, as start-up registers it, carries out what the
    // commands post.
    GameHandler* handler = GameHandler::getInstance();
    // Clears the dispatcher first, so that handlers and events from an earlier test cannot take
    // part.
    EventDispatcher::reset();
    EventDispatcher::addHandler(handler, EventDispatcher::kPriorityScreens);
  }

  // Splits the line at spaces and passes on all the words, the command's name included. The line
  // must hold at least one word, as words[0] is read unchecked.
  static std::string run(const std::string& line) {
    std::vector<std::string> words;
    tokenize(line, " ", words);
    return ConsoleCommand::execute(words[0], words);
  }

  // Keeps each request as text, such as "play 5 loop". The fixture is built anew for each test, so
  // the list starts empty.
  RecordingMusicPlayer music;
};

}  // namespace

TEST_F(GameCommandsTest, AWrongWordCountAnswersTheUsageAndDoesNothing) {
  // Togglepause does nothing outside a game, so without a running one the pause check below would
  // prove nothing.
  runningGame();
  struct Case {
    const char* line;
    const char* usage;
  };
  const Case cases[] = {
      {"togglepause now", "TogglePause - Pauses or unpauses the game when during competition.\n"},
      {"drawboundingboxes", "DrawBoundingBoxes <0/1> - Sets drawing of bounding boxes in game mode on or off.\n"},
      {"drawboundingboxes 1 1", "DrawBoundingBoxes <0/1> - Sets drawing of bounding boxes in game mode on or off.\n"},
      {"toggleboundingboxes 1", "ToggleBoundingBoxes - Toggles drawing of bounding boxes in game mode.\n"},
      {"toggledebugvectors 1", "ToggleDebugVectors - Toggles drawing of debug vectors in game mode.\n"},
      {"playtrack 1 2", "PlayTrack - Starts playing a CD track.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.usage) << c.line;
  EXPECT_FALSE(world()->isPaused());
  EXPECT_FALSE(GameState::getDrawBoundingBoxes());
  EXPECT_FALSE(GameState::getDrawDebugVectors());
  EXPECT_TRUE(music.calls.empty());

  for (const char* word : {"togglepause", "drawboundingboxes", "toggleboundingboxes", "playtrack", "quit"}) {
    EXPECT_TRUE(ConsoleCommand::find(word)->showInHelp()) << word;
  }
  // This command still works when typed, but the help does not list it.
  EXPECT_FALSE(ConsoleCommand::find("toggledebugvectors")->showInHelp());
}

TEST_F(GameCommandsTest, DebugDrawingSwitches) {
  struct Case {
    const char* word;
    bool on;
  };
  // The word is read as a leading whole number and anything but 0 switches on: "+3z" counts as 3
  // and "x" as 0. The last case is too large for a 32-bit int and must not end up as 0.
  const Case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"x", false}, {"+3z", true}, {"99999999999", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string("drawboundingboxes ") + c.word), "");
    EXPECT_EQ(GameState::getDrawBoundingBoxes(), c.on) << c.word;
  }
  // The last case above left the boxes on, so the first toggle turns them off.
  EXPECT_EQ(run("toggleboundingboxes"), "");
  EXPECT_FALSE(GameState::getDrawBoundingBoxes());
  run("toggleboundingboxes");
  EXPECT_TRUE(GameState::getDrawBoundingBoxes());
  EXPECT_EQ(run("toggledebugvectors"), "Debug vectors will now be drawn.");
  EXPECT_TRUE(GameState::getDrawDebugVectors());
  EXPECT_EQ(run("toggledebugvectors"), "Debug vectors will not be drawn.");
  EXPECT_FALSE(GameState::getDrawDebugVectors());
}

TEST_F(GameCommandsTest, PlaytrackPlaysTheTrackOnRepeat) {
  EXPECT_EQ(run("playtrack 5"), "Playing track...");
  run("playtrack five");
  run("playtrack -3");
  // A word that is no number plays track 0, and a negative number reaches the player unchanged.
  EXPECT_EQ(music.calls, (std::vector<std::string>{"play 5 loop", "play 0 loop", "play -3 loop"}));
}

TEST_F(GameCommandsTest, TogglepauseActsBeforeItReturns) {
  runningGame();
  EXPECT_EQ(run("togglepause"), "");
  EXPECT_TRUE(world()->isPaused());
  EXPECT_FALSE(EventDispatcher::hasEvents()) << "delivered at once, not queued";
  run("togglepause");
  EXPECT_FALSE(world()->isPaused());
  // Outside game mode the same command must leave the world as it is.
  GameState::setMode(GameState::kInConsole);
  run("togglepause");
  EXPECT_FALSE(world()->isPaused());
}

TEST_F(GameCommandsTest, QuitEndsTheGameWhenItsEventIsDelivered) {
  // Quit has no word count to keep to: the extra words are ignored.
  EXPECT_EQ(run("quit right now"), "Bye.");
  EXPECT_FALSE(GameState::isQuitting());
  EXPECT_EQ(EventDispatcher::readyEventCount(), 1);
  EventDispatcher::processQueue();
  EXPECT_TRUE(GameState::isQuitting());
}
