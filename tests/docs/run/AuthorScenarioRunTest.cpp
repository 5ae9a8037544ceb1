// An author's new scenario as docs/ tell it: written from the pages alone
// (tests/docs/author/s_DiceDerby.ice, a category the game ships empty, its
// own win condition), compiled into a copy of the built game folder with
// the author's icec, named in a loose text/levels.txt, listed in its
// category for a new player, and started by the console script of
// docs/console-commands.md in the real program. Two runs with one seed
// tell one story. A script whose start is refused finds the refusal in
// the log, where docs/log.md says it is.
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "support/run/GameRun.h"

#include "app/DebugHud.h"
#include "gui/ComponentTree.h"
#include "gui/RadioMenu.h"
#include "match/UserRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qvtest::GameRun;
using qvtest::GameRunResult;

constexpr const char* kScenario = "Scenarios/s_DiceDerby.vmf";
constexpr const char* kTitle = "Dice Derby";
constexpr int kSeed = 4242;

// The pixels of the box that show the yellow of the score's line.
int yellowPixels(const qvtest::ScreenshotPixels& shot, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const qvtest::ScreenshotPixels::Rgb p = shot.at(x, y);
      count += p.r > 180 && p.g > 180 && p.b < 90;
    }
  }
  return count;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

// A copy of the built game folder with the scenario added as
// docs/scenarios.md says: compiled with build/bin/icec into the folder,
// and its file name added to a loose copy of text/levels.txt.
class AuthorScenario : public testing::Test {
protected:
  // Each test's temporary folders go when it ends: the folder is made anew.
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    sGame = qvtest::gameFolderCopy(qvtest::gameDir());
    const std::string source = std::string(QV_AUTHOR_DIR) + "/s_DiceDerby.ice";
    const qvtest::ChildResult compile = qvtest::runInChild([&] {
      return qvtest::execProgram({std::string(QV_BIN_DIR) + "/icec", "--game", sGame, source});
    });
    ASSERT_TRUE(compile.exited && compile.status == 0) << compile.out << compile.err;
    ASSERT_TRUE(fs::exists(fs::path(sGame) / kScenario)) << compile.out;
    std::string levels = qvtest::readFile(qvtest::sourceDir() + "/data/text/levels.txt");
    if (!levels.empty() && levels.back() != '\n') levels += "\n";
    ASSERT_TRUE(qvtest::writeFile(sGame + "/text/levels.txt", levels + "s_DiceDerby.vmf\n"));
  }

  // A run in the author's game folder with a fresh home: a new player.
  static GameRunResult play(const std::string& name, const std::string& script) {
    GameRunResult folder;
    folder.gameFolder = sGame;
    GameRun run(name);
    run.again(folder)
        .gameFile("text/" + name + ".cfg", script)
        .arguments({"--exec", "text/" + name + ".cfg"})
        .profileLine("errorLevel=ewiz")
        .passLimit(2400);
    // The player's categories once the script has logged him in.
    run.step("listed", nullptr,
             [](GameRun& r) {
               if (!UserRecord::getInstance()->isLoggedIn() || r.passesInStep() < 5) return false;
               auto* misc = dynamic_cast<RadioMenu*>(ComponentTree::getInstance()->findComponent("MiscRadioMenu"));
               bool listed = false;
               for (int row = 0; misc != nullptr && row < misc->itemCount(); ++row) {
                 r.fact("misc row " + misc->itemText(row) + " key " + misc->itemKey(row));
                 listed = listed || misc->itemKey(row) == kScenario;
               }
               return listed;
             });
    // The score's line (displayString) over the match, a few rolls in.
    run.step("scored", nullptr, [](GameRun& r) {
      if (DebugHud::getInstance()->shownCount() == 0) return false;
      return r.passesInStep() > 12 || GameRun::rootActive("EndGameLayout");
    });
    run.step("ended", nullptr, [](GameRun&) { return GameRun::rootActive("EndGameLayout"); }, 1800);
    return run.run();
  }

  static std::string sGame;
};

std::string AuthorScenario::sGame;

TEST_F(AuthorScenario, IsListedForANewPlayerAndPlaysToOneResultPerSeed) {
  const std::string script = "rem the Dice Derby, started as docs/console-commands.md starts a match\n"
                             "login derby\n"
                             "loadscenario Scenarios/s_DiceDerby.vmf\n"
                             "loadvehicle 1 1 Vehicles/HoverL.vmf\n"
                             "startscenario " +
                             std::to_string(kSeed) + "\n";
  std::vector<std::string> stories;
  for (int run = 0; run < 2; ++run) {
    const GameRunResult& result = play("derby" + std::to_string(run), script);
    EXPECT_TRUE(result.reported(std::string("misc row    ") + kTitle + " key " + kScenario)) << result.describe();
    EXPECT_NE(result.logPosition("Random seed is: " + std::to_string(kSeed) + "."), std::string::npos);
    const std::vector<std::string> results = linesWith(result.log, "Dice Derby: result: ");
    ASSERT_EQ(results.size(), 1u) << result.describe() << result.log;
    // The score shows at the top left of the match, where the HUD's
    // first line is, without the debug HUD.
    const qvtest::ScreenshotPixels& scored = result.shot("scored");
    ASSERT_FALSE(scored.empty()) << result.describe();
    EXPECT_GT(yellowPixels(scored, 8, 0, 300, 20), 40) << "the score's line is drawn";
    EXPECT_LT(yellowPixels(scored, 8, 40, 300, 60), 5) << "on the first line alone";
    std::string story;
    for (const std::string& line : linesWith(result.log, "Dice Derby: ")) story += line + "\n";
    stories.push_back(story);
    // The console's answers are in the log beside the lines they answer.
    EXPECT_NE(result.logPosition("Console: loadscenario: Scenario Scenarios/s_DiceDerby.vmf loaded."),
              std::string::npos);
    EXPECT_NE(result.logPosition("Console: startscenario: Scenario started."), std::string::npos);
  }
  EXPECT_EQ(stories[0], stories[1]);
}

TEST_F(AuthorScenario, ARefusedStartIsInTheLog) {
  // No vehicle in the player's slot: the match is not ready.
  GameRunResult folder;
  folder.gameFolder = sGame;
  GameRun run("refused");
  run.again(folder)
      .gameFile("text/refused.cfg",
                "login refused\nloadscenario Scenarios/s_DiceDerby.vmf\nstartscenario 7\nquit\n")
      .arguments({"--exec", "text/refused.cfg"})
      .profileLine("errorLevel=ewi")
      .step("quits", nullptr, [](GameRun&) { return false; }, 600);
  const GameRunResult& result = run.run();
  const size_t refusal =
      result.logPosition("Console: startscenario: Attempt to start scenario failed. Match is not ready to be started. "
                         "Team 1, slot 1 of the scenario s_DiceDerby (its source s_DiceDerby.ice, compiled to "
                         "Scenarios/s_DiceDerby.vmf) holds no vehicle: put one into it on the Vehicles screen.");
  EXPECT_NE(refusal, std::string::npos) << result.describe() << result.log;
  EXPECT_EQ(result.logPosition("Random seed is: "), std::string::npos) << "nothing was started";
}

}  // namespace
