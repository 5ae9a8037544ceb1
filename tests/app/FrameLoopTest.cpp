#include "app/FrameLoop.h"
#include "app/GameState.h"
#include "util/CommandProcessor.h"

#include <gtest/gtest.h>

namespace {

struct CommandQueueFixture : testing::Test {
  void SetUp() override {
    GameState::reset();
    clear();
  }
  void TearDown() override {
    GameState::reset();
    clear();
  }
  static void clear() {
    CommandProcessor* processor = CommandProcessor::getInstance();
    while (processor->hasQueuedCommands()) processor->popQueuedCommand();
  }
  // How many passes of the queue step it takes until quit has run.
  static int passesUntilQuit(int limit) {
    for (int pass = 1; pass <= limit; ++pass) {
      processQueuedEvents();
      if (GameState::isQuitting()) return pass;
    }
    return 0;
  }
};

}  // namespace

TEST(FrameLoopCounters, TheConsoleOpensOnceDuringTheFourthPass) {
  ConsoleOpenCountdown countdown;
  std::vector<bool> posted;
  for (int pass = 0; pass < 8; ++pass) posted.push_back(countdown.tick());
  EXPECT_EQ(posted, (std::vector<bool>{false, false, false, true, false, false, false, false}));
}

TEST(FrameLoopCounters, TheMusicPlayerIsPolledEvery300PumpCalls) {
  PumpCounter counter;
  std::vector<int> polls;
  for (int call = 1; call <= 700; ++call) {
    if (counter.countCall()) polls.push_back(call);
  }
  EXPECT_EQ(polls, (std::vector<int>{1, 301, 601}));
}

TEST_F(CommandQueueFixture, OneCommandLinePerQuietPassOutsideAGame) {
  for (int mode : {GameState::kInConsole, GameState::kBeforeStart}) {
    GameState::reset();
    GameState::setMode(mode);
    CommandProcessor* processor = CommandProcessor::getInstance();
    processor->pauseProcessing("");  // as start-up leaves it
    processor->queueCommand("rem one");
    processor->queueCommand("rem two");
    processor->queueCommand("quit");
    EXPECT_EQ(passesUntilQuit(10), 3) << "mode " << mode;
  }
}

TEST_F(CommandQueueFixture, CommandLinesWaitWhileAGameRuns) {
  GameState::setMode(GameState::kInGame);
  CommandProcessor::getInstance()->queueCommand("quit");
  EXPECT_EQ(passesUntilQuit(5), 0);
  GameState::setMode(GameState::kInConsole);
  EXPECT_EQ(passesUntilQuit(5), 1);
}
