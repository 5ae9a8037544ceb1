#include "ShellFixture.h"

#include "app/Countdown.h"
#include "app/GameWorldHost.h"
#include "app/MessageLogger.h"
#include "match/MatchMaker.h"
#include "match/MatchSetup.h"
#include "support/TestHome.h"
#include "wiring/MatchFacts.h"
#include "world/WorldHost.h"

#include <gtest/gtest.h>

namespace {

// The world ends its runs through the game's own host: the game state, the
// countdown, the message log and the layouts of the component tree.
class GameWorldHostTest : public qvtest::ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    mPrevious = WorldHost::installed();
    GameWorldHost::installForGame();
    MessageLogger::getInstance()->openFile(kLogFile);
  }
  void TearDown() override {
    MessageLogger::getInstance()->closeFile();
    WorldHost::install(mPrevious);
    ShellTest::TearDown();
  }
  static std::string messageLog() { return qvtest::readFile(qvtest::prefsDir() + "/" + kLogFile); }

  static constexpr const char* kLogFile = "world-host-messages.txt";
  WorldHost* mPrevious = nullptr;
};

}  // namespace

TEST_F(GameWorldHostTest, TheEndGameLayoutDuringTheCountFreezesTheCountAndShowsTheLayout) {
  GameState::setMode(GameState::kInGame);
  Countdown::getInstance()->start();
  world()->showEndGameLayout("Lost");
  EXPECT_TRUE(Countdown::getInstance()->isPaused());
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  EXPECT_TRUE(shown("EndGameLayout"));
  EXPECT_EQ(messageLog(), "results: Lost\n");

  // After the count the world itself stops; the mode is the game state's.
  runningGame();
  world()->showEndGameLayout("Won");
  EXPECT_TRUE(world()->isPaused());
  EXPECT_EQ(WorldHost::installed()->getMode(), GameState::kInGame);
  WorldHost::installed()->setMode(GameState::kInConsole);
  EXPECT_EQ(GameState::getMode(), GameState::kInConsole);
  EXPECT_EQ(messageLog(), "results: Lost\nresults: Won\n");
}

// The world hands the chosen scenario and its limits to the match facts
// that match setup installs.
TEST_F(GameWorldHostTest, TheScenarioPathGoesToTheMatchMaker) {
  installMatchSetup();
  MatchFacts::current().setScenarioPath("Scenarios/Arena1.vmf");
  EXPECT_EQ(MatchMaker::getInstance()->getScenarioPath(), "Scenarios/Arena1.vmf");
  EXPECT_EQ(MatchMaker::getInstance()->getScenarioDirectory(), "Scenarios/");
  MatchMaker::destroyInstance();
  uninstallMatchSetup();
}

TEST_F(GameWorldHostTest, LimitsAreKeptUntilThePointWeightManagerExists) {
  installMatchSetup();
  MatchFacts::current().setPointWeightLimits(100, 400);
  EXPECT_EQ(MatchFacts::current().getPointLimit(), 100);
  EXPECT_EQ(MatchFacts::current().getWeightLimit(), 400);
  uninstallMatchSetup();
}
