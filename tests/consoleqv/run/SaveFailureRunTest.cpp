// Saves that fail as a player meets them: with writes limited to a few
// bytes (a file-size limit, as "ulimit -f" sets it, which the game meets as
// it meets a full disk), a vehicle saved at the start of a match, a
// screenshot and a changed setting each say on the console line what could
// not be saved and why. The limit is lifted as soon as the line has been
// read, so that the run's own report and log go on.
#include "ScreenRun.h"

#include "consoleqv/ConsoleShellHost.h"
#include "gui/CommandConsole.h"
#include "support/FileFaults.h"
#include "util/RegistryMap.h"
#include "util/RegEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::GameRun;
using namespace screenrun;

// Room for no file the game writes in these steps.
constexpr size_t kTinyFiles = 16;

std::string consoleLine() {
  auto* console = dynamic_cast<CommandConsole*>(ComponentTree::getInstance()->findComponent("CommandConsole"));
  return console != nullptr ? console->lastLine() : "<no console>";
}

// The console lines that said a save failed, each time one came up, kept
// in memory while the limit would cut the report.
std::vector<std::string>& failureLines() {
  static std::vector<std::string> lines;
  return lines;
}

void noteFailureLine(GameRun&) {
  static std::string last;
  const std::string line = consoleLine();
  if (line == last) return;
  last = line;
  if (line.find("could not be saved") != std::string::npos) failureLines().push_back(line);
}

// Waits for a console line that holds the text, then lifts the limit.
GameRun::Condition toldOnTheLine(const std::string& text) {
  return [text](GameRun&) {
    if (consoleLine().find(text) == std::string::npos) return false;
    qvtest::liftFileSizeLimit();
    return true;
  };
}

const qvtest::GameRunResult& saveFailureRun() {
  static GameRun run("save_failures");
  static bool built = false;
  if (!built) {
    built = true;
    startProfile(run);
    run.watch(&noteFailureLine);
    run.step("shown", nullptr, [](GameRun& r) { return GameRun::consoleShown(r) && r.passesInStep() > 4; });
    run.step("vehicle_loaded", [](GameRun& r) {
      r.click("CommandConsole");
      r.typeLine("loadscenario Scenarios/s_Brawl.vmf");
      r.typeLine("loadvehicle 1 1 Vehicles/HoverL.vmf");
    }, [](GameRun& r) { return r.inputDone() && r.passesInStep() > 4; });
    run.step("vehicle_not_saved", [](GameRun& r) {
      qvtest::limitFileSizeForNow(kTinyFiles);
      r.typeLine("startscenario 42");
    }, toldOnTheLine("The vehicle "));
    run.step("screenshot_not_saved", [](GameRun& r) {
      qvtest::limitFileSizeForNow(kTinyFiles);
      r.typeLine("screenshot");
    }, toldOnTheLine("The screenshot "));
    // A changed setting saves the profile, as the options screen's do; the
    // same failure again is not told again.
    run.step("settings_not_saved", [](GameRun&) {
      qvtest::limitFileSizeForNow(kTinyFiles);
      util::RegistryMap::lookup(ConsoleShellHost::kGammaKey).setString("1.3");
      util::RegistryMap::lookup(ConsoleShellHost::kGammaKey).setString("1.2");
    }, [](GameRun& r) {
      if (r.passesInStep() < 10) return false;
      qvtest::liftFileSizeLimit();
      return true;
    });
    run.step("lines_noted", nullptr, [](GameRun& r) {
      for (const std::string& line : failureLines()) r.fact("told " + line);
      return true;
    });
  }
  return run.run();
}

class SaveFailureRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return saveFailureRun(); }
};

TEST_F(SaveFailureRunTest, EachFailedSaveIsToldOnTheConsoleLineWithItsReason) {
  const qvtest::GameRunResult& run = result();
  EXPECT_TRUE(run.child.exited && run.child.status == 0) << run.describe();
  EXPECT_TRUE(run.reported("step lines_noted done")) << run.describe();
  int vehicle = 0, screenshot = 0, settings = 0;
  for (const std::string& line : run.report) {
    if (line.rfind("told ", 0) != 0) continue;
    if (line.find("The vehicle ") != std::string::npos) {
      ++vehicle;
      EXPECT_NE(line.find(" could not be saved: File too large. What was saved before is kept"), std::string::npos)
          << line;
    }
    screenshot += line.find("The screenshot screenshot00.tga could not be saved: File too large") != std::string::npos;
    settings += line.find("The settings could not be saved to ") != std::string::npos &&
                line.find(": File too large") != std::string::npos;
  }
  EXPECT_GE(vehicle, 1) << run.describe();
  EXPECT_EQ(screenshot, 1) << run.describe();
  EXPECT_EQ(settings, 1) << "told once while the same failure repeats\n" << run.describe();
  EXPECT_EQ(run.log.find("MatchMaker::matchDefinitelyReady() failed"), std::string::npos);
}

}  // namespace
