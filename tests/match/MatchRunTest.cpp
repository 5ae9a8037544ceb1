// The match run: the real program plays a scenario from its built game
// folder, and the log and the screenshots it left are read afterwards.
#include "support/run/GameRun.h"
#include "support/run/MatchDriver.h"
#include "support/ChildProcess.h"
#include "support/ScreenshotPixels.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kBrawl = "s_Brawl";
const char* const kFixture = "s_MatchFixture";
const char* const kSeeded = "s_SeededFixture";
constexpr int kSeed = 1234;

std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What one run left behind.
struct MatchResult {
  qvtest::ChildResult child;
  std::string prefs;
  std::string log;
  std::vector<std::string> report;

  bool reported(const std::string& fact) const {
    for (const std::string& line : report) {
      if (line.compare(0, fact.size(), fact) == 0) return true;
    }
    return false;
  }
  // Read while the run's folder lives: results are shared between tests.
  std::map<std::string, qvtest::ScreenshotPixels> shots;

  qvtest::ScreenshotPixels shot(const std::string& base) const {
    auto found = shots.find(base);
    return found != shots.end() ? found->second : qvtest::ScreenshotPixels();
  }
  std::vector<std::string> logLinesMatching(const std::regex& pattern) const {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(log)) {
      if (std::regex_search(line, pattern)) found.push_back(line);
    }
    return found;
  }
};

bool displayReachable() { return std::getenv("DISPLAY") != nullptr; }

// gameFiles: files written over the copy of the game folder (relative
// path, bytes).
MatchResult playMatch(const std::string& scenario, int seed,
                      const std::map<std::string, std::string>& gameFiles = {}) {
  MatchResult result;
  const std::string game = qvtest::gameFolderCopy(qvtest::gameDir(), {envOr("QV_MATCH_FIXTURES", "")});
  for (const auto& file : gameFiles) qvtest::writeFile(game + "/" + file.first, file.second);
  const std::string home = qvtest::makeTempDir("match-home");
  result.prefs = home + "/.vesk/quintaver";
  fs::create_directories(result.prefs);
  // Errors, warnings, information and the scripts' own log lines.
  qvtest::writeFile(result.prefs + "/userprofile.txt", "errorLevel=ewiz\n");
  match::MatchPlan plan;
  plan.scenario = scenario;
  plan.seed = seed;
  // The arena's corner view over the hall, wide enough for both start
  // markers.
  plan.watchFrom = "ViewPoint";
  plan.watchTowards = "ArenaCentre";
  plan.watchFovY = 75.0f;
  result.child = qvtest::runInChild([&] { return match::runMatch(plan, game, home); });
  for (const char* name : {"/quintav.log", "/assets.log", "/match-messages.txt"}) {
    if (qvtest::fileExists(result.prefs + name)) result.log += qvtest::readFile(result.prefs + name);
  }
  result.report = linesOf(qvtest::readFile(result.prefs + "/match-report.txt"));
  for (const char* base : {"match_start", "match_shot", "match_end", "match_empty", "match_blast", "match_calm",
                           "match_countdown", "match_countdown_hidden", "match_end_hidden", "console_shown",
                           "countdown", "start_refused"}) {
    result.shots[base] = qvtest::ScreenshotPixels::read(result.prefs + "/" + base + "00.tga");
  }
  // QV_MATCH_KEEP names a folder that keeps the run's screenshots and logs
  // for a look after the test.
  const std::string keep = envOr("QV_MATCH_KEEP", "");
  if (!keep.empty()) {
    const fs::path into = fs::path(keep) / (scenario + "-" + std::to_string(seed) + "-" + fs::path(home).filename().string());
    fs::create_directories(into);
    qvtest::writeFile((into / "stderr.txt").string(), result.child.err);
    for (const fs::directory_entry& entry : fs::directory_iterator(result.prefs)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), into / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  return result;
}

std::string describe(const MatchResult& run) {
  std::ostringstream text;
  text << "report:\n";
  for (const std::string& line : run.report) text << "  " << line << "\n";
  text << "exit " << run.child.status << " signal " << run.child.signal << "\nstderr tail: "
       << run.child.err.substr(run.child.err.size() > 3000 ? run.child.err.size() - 3000 : 0);
  return text.str();
}

// The lines no run may write.
void expectCleanLog(const MatchResult& run) {
  for (const char* bad : {"CORRUPTED ASSET?", "MISSING ASSET?", "Assert failed", "VM aborted", "call aborted"}) {
    EXPECT_EQ(run.log.find(bad), std::string::npos) << "the log holds \"" << bad << "\"";
  }
}

// Runs are slow: each scenario is played once per process and shared.
const MatchResult& played(const std::string& scenario, int seed = kSeed, int copy = 0) {
  static std::map<std::string, MatchResult> runs;
  const std::string key = scenario + "/" + std::to_string(seed) + "/" + std::to_string(copy);
  auto found = runs.find(key);
  if (found == runs.end()) found = runs.emplace(key, playMatch(scenario, seed)).first;
  return found->second;
}

// The frame above the console's strip along the bottom of the screen.
constexpr int kAboveConsole = 560;

// A frame of the arena: sky above (a blue cell in the top row), lit floor
// and walls below (the lower half neither dark nor one flat colour).
void expectArenaUnderSky(const qvtest::ScreenshotPixels& shot, const std::string& name) {
  ASSERT_FALSE(shot.empty()) << name;
  bool sky = false;
  for (int column = 0; column < 8; ++column) {
    const qvtest::ScreenshotPixels::Rgb cell = shot.mean(column * 100, 0, column * 100 + 100, 60);
    if (cell.b > cell.r + 20 && cell.b > 120) sky = true;
  }
  EXPECT_TRUE(sky) << name << ": no sky box along the top";
  float darkest = 255;
  float brightest = 0;
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 2; ++row) {
      const qvtest::ScreenshotPixels::Rgb cell =
          shot.mean(column * 100, 300 + row * 130, column * 100 + 100, 430 + row * 130);
      const float level = (cell.r + cell.g + cell.b) / 3;
      darkest = std::min(darkest, level);
      brightest = std::max(brightest, level);
    }
  }
  EXPECT_GT(brightest, 40.0f) << name << ": the floor is not lit";
  EXPECT_GT(brightest - darkest, 4.0f) << name << ": the lower half is one flat colour";
}

// Whether the component the report placed ("NAME at x y width height", GUI
// units of an 8000 by 6000 screen) looks different in the two photographs.
::testing::AssertionResult showsIn(const MatchResult& run, const std::string& name, const std::string& shownShot,
                                   const std::string& hiddenShot) {
  const qvtest::ScreenshotPixels shown = run.shot(shownShot);
  const qvtest::ScreenshotPixels hidden = run.shot(hiddenShot);
  if (shown.empty() || hidden.empty()) return ::testing::AssertionFailure() << "no photographs " << shownShot;
  for (const std::string& line : run.report) {
    std::istringstream in(line);
    std::string word;
    std::string at;
    float x = 0, y = 0, w = 0, h = 0;
    if (!(in >> word >> at >> x >> y >> w >> h) || word != name || at != "at") continue;
    const float scale = static_cast<float>(shown.width()) / 8000.0f;
    const auto x0 = static_cast<int>(x * scale), y0 = static_cast<int>(y * scale);
    const auto x1 = static_cast<int>((x + w) * scale), y1 = static_cast<int>((y + h) * scale);
    // Pixels that change plainly: a button's text is thin.
    int changed = 0;
    for (int py = y0; py < y1; ++py) {
      for (int px = x0; px < x1; ++px) {
        const qvtest::ScreenshotPixels::Rgb a = shown.at(px, py);
        const qvtest::ScreenshotPixels::Rgb b = hidden.at(px, py);
        changed += std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 60.0f;
      }
    }
    if (changed >= 20) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " does not show: " << changed << " of its pixels change";
  }
  return ::testing::AssertionFailure() << "the report places no " << name;
}

bool brawlBuilt() { return fs::exists(fs::path(qvtest::gameDir()) / "Scenarios" / (std::string(kBrawl) + ".vmf")); }

class MatchRun : public testing::Test {
protected:
  void SetUp() override {
    if (!displayReachable()) GTEST_SKIP() << "no X server: the match run needs one (it runs under scripts/with-xvfb)";
  }
};

}  // namespace

// The run's own machinery on a battle with nothing in it: the console loads
// the scenario, the game mode counts down through the game-flow layouts,
// the match runs on the fixed step and the time-out returns to the console.
TEST_F(MatchRun, TheFixtureBattleCountsDownRunsAndTimesOutBackToTheConsole) {
  const MatchResult& run = played(kFixture);
  ASSERT_TRUE(run.child.exited) << describe(run);
  EXPECT_EQ(run.child.status, 0) << describe(run);
  EXPECT_TRUE(run.reported("scenario loaded: Match fixture")) << describe(run);
  EXPECT_TRUE(run.reported("scenario start accepted")) << describe(run);
  EXPECT_TRUE(run.reported("countdown shown")) << describe(run);
  EXPECT_TRUE(run.reported("countdown ended at pass")) << describe(run);
  EXPECT_TRUE(run.reported("match ended, back in the console")) << describe(run);
  EXPECT_NE(run.log.find("Random seed is: 1234."), std::string::npos);
  EXPECT_NE(run.log.find("Scenario terminated early because of a timeout (120 sec)."), std::string::npos);
  expectCleanLog(run);
  // The count's digit in the middle of the screen, in the button's yellow.
  ASSERT_TRUE(run.reported("countdown photographed")) << describe(run);
  const qvtest::ScreenshotPixels count = run.shot("countdown");
  ASSERT_FALSE(count.empty());
  int yellow = 0;
  for (int y = 250; y < 350; y += 2) {
    for (int x = 350; x < 450; x += 2) {
      const qvtest::ScreenshotPixels::Rgb pixel = count.at(x, y);
      yellow += pixel.r > 200.0f && pixel.g > 150.0f && pixel.b < 100.0f ? 1 : 0;
    }
  }
  EXPECT_GT(yellow, 100) << "no digit on the countdown";
  // The console open: its backdrop over the black behind the opened
  // shutters, its frame at the screen's edge, the command console's strip.
  ASSERT_TRUE(run.reported("open console photographed")) << describe(run);
  const qvtest::ScreenshotPixels console = run.shot("console_shown");
  ASSERT_FALSE(console.empty());
  // The pointer stands at the centre; the login screen leaves these free.
  for (const int x : {150, 650}) {
    const qvtest::ScreenshotPixels::Rgb backdrop = console.at(x, 300);
    EXPECT_NEAR(backdrop.r, 0.0f, 6.0f) << x;
    EXPECT_NEAR(backdrop.g, 20.0f, 6.0f) << x;
    EXPECT_NEAR(backdrop.b, 40.0f, 6.0f) << x;
  }
  const qvtest::ScreenshotPixels::Rgb bezel = console.at(8, 300);
  EXPECT_GT(bezel.r + bezel.g + bezel.b, 60.0f) << "no console frame at the edge";
  // The command field's light border across the strip (y 570 to 600).
  bool border = false;
  for (int y = 564; y <= 576; ++y) {
    const qvtest::ScreenshotPixels::Rgb line = console.mean(100, y, 700, y + 1);
    border = border || (line.g > 200.0f && line.r < 60.0f);
  }
  EXPECT_TRUE(border) << "no command console across the bottom";
  const qvtest::ScreenshotPixels start = run.shot("match_start");
  ASSERT_FALSE(start.empty()) << describe(run);
  EXPECT_EQ(start.width(), 800);
  EXPECT_EQ(start.height(), 600);
  expectArenaUnderSky(start, "match_start");
  // Nothing moves in an empty arena: the photograph after the match, from
  // the first frame's camera, is the first frame again.
  const qvtest::ScreenshotPixels empty = run.shot("match_empty");
  ASSERT_FALSE(empty.empty()) << describe(run);
  EXPECT_EQ(start.differingCells(empty, 16, 12, 6.0f, kAboveConsole), 0);
  // The count's picture is drawn over the arena.
  EXPECT_TRUE(showsIn(run, "CountdownButton", "match_countdown", "match_countdown_hidden")) << describe(run);
}

// The game's own battle, played to its end.
class BrawlRun : public MatchRun {
protected:
  void SetUp() override {
    MatchRun::SetUp();
    if (IsSkipped()) return;
    if (!brawlBuilt()) GTEST_SKIP() << "Scenarios/s_Brawl.vmf is not in the game folder yet";
  }
};

// What the log must show of the Brawl, each with what it stands for.
struct Shown {
  const char* what;
  const char* pattern;
};
const Shown kBrawlShows[] = {
    {"the hovercraft with its chassis and four components", "Vehicle BrawlHover \\([0-9]+\\): chassis HoverL, 4 components mounted"},
    {"the rover with its chassis and four components", "Vehicle BrawlWheel \\([0-9]+\\): chassis WheelM, 4 components mounted"},
    {"a radar contact", "RadarScanner of vehicle [0-9]+: contact vehicle [0-9]+"},
    {"a rocket fired", "RocketLauncher of vehicle [0-9]+: fired rocket"},
    {"a rocket exploding", "RocketLauncher: a rocket exploded"},
    {"damage applied", "(HoverL|WheelM) of vehicle [0-9]+: hit for [0-9.]+ damage"},
    {"a vehicle destroyed", "(HoverL|WheelM) of vehicle [0-9]+: destroyed"},
    {"the result naming the winning team", "Scenario s_Brawl: result: Team [12] wins"},
    {"the result in the message log", "results: Team [12] wins"},
};

TEST_F(BrawlRun, TheBrawlIsPlayedToAWinnerWithEverythingInTheLogAndACleanLog) {
  const MatchResult& run = played(kBrawl);
  ASSERT_TRUE(run.child.exited) << describe(run);
  EXPECT_EQ(run.child.status, 0) << describe(run);
  EXPECT_TRUE(run.reported("scenario loaded: The Brawl")) << describe(run);
  EXPECT_TRUE(run.reported("countdown shown")) << describe(run);
  EXPECT_TRUE(run.reported("match ended, back in the console") || run.reported("back in the console"))
      << describe(run);
  EXPECT_FALSE(run.reported("the match outlived its time limit")) << describe(run);
  EXPECT_EQ(run.log.find("Scenario terminated early because of a timeout"), std::string::npos);
  for (const Shown& shown : kBrawlShows) {
    EXPECT_FALSE(run.logLinesMatching(std::regex(shown.pattern)).empty()) << "the log shows no " << shown.what;
  }
  expectCleanLog(run);
  // The official vehicles' costs come from the component catalogue, which
  // the console's layout fills when the console is built: every class they
  // list is found.
  EXPECT_EQ(run.log.find("can't find component"), std::string::npos);
  // The results' buttons are drawn over the arena.
  for (const char* button :
       {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton", "EndGameLayoutBackToScenarioButton"}) {
    EXPECT_TRUE(showsIn(run, button, "match_end", "match_end_hidden")) << describe(run);
  }
}

// Damage, deaths and the result, in the order the log has them.
std::vector<std::string> matchEvents(const MatchResult& run) {
  return run.logLinesMatching(std::regex("hit for .* damage|: destroyed|lost vehicle|result: |results: "));
}

// Timers that roll with the run's random numbers: the seed alone decides
// the story.
TEST_F(MatchRun, OneSeedTellsOneStoryOfHitsDeathAndResultAndAnotherSeedAnother) {
  const MatchResult& first = played(kSeeded);
  const MatchResult& again = played(kSeeded, kSeed, 1);
  const MatchResult& other = played(kSeeded, kSeed + 1);
  const std::vector<std::string> events = matchEvents(first);
  ASSERT_FALSE(events.empty()) << describe(first);
  EXPECT_FALSE(first.logLinesMatching(std::regex(": destroyed")).empty()) << describe(first);
  EXPECT_FALSE(first.logLinesMatching(std::regex("result: Team [12] wins")).empty()) << describe(first);
  EXPECT_EQ(events, matchEvents(again)) << "the same seed";
  EXPECT_NE(events, matchEvents(other)) << "another seed";
  EXPECT_FALSE(matchEvents(other).empty()) << describe(other);
}

TEST_F(BrawlRun, TheSameSeedPlaysTheSameBrawl) {
  const MatchResult& first = played(kBrawl);
  const MatchResult& second = played(kBrawl, kSeed, 1);
  const std::vector<std::string> events = matchEvents(first);
  EXPECT_FALSE(events.empty()) << describe(first);
  EXPECT_EQ(events, matchEvents(second));
}

// Team 1 (the player's side, with its official teammate) against the
// weaker rover: team 1 wins whatever the seed.
TEST_F(BrawlRun, TeamOneWinsTheBrawlForTheSeedsOneToFive) {
  for (int seed = 1; seed <= 5; ++seed) {
    const MatchResult& run = played(kBrawl, seed);
    const std::vector<std::string> results = run.logLinesMatching(std::regex("Scenario s_Brawl: result: "));
    ASSERT_FALSE(results.empty()) << "seed " << seed << "\n" << describe(run);
    for (const std::string& line : results) {
      EXPECT_NE(line.find("result: Team 1 wins"), std::string::npos) << "seed " << seed << ": " << line;
    }
    expectCleanLog(run);
  }
}

TEST_F(BrawlRun, TheScreenshotsShowTheArenaBothVehiclesAndARound) {
  const MatchResult& run = played(kBrawl);
  const qvtest::ScreenshotPixels start = run.shot("match_start");
  const qvtest::ScreenshotPixels empty = run.shot("match_empty");
  expectArenaUnderSky(start, "match_start");
  expectArenaUnderSky(empty, "match_empty");
  // Cells of 10 by 10 pixels: the vehicles are small in the wide view.
  EXPECT_GE(start.differingCells(empty, 80, 56, 10.0f, kAboveConsole), 2)
      << "the vehicles do not show against the empty arena";
  ASSERT_TRUE(run.reported("round in flight photographed")) << describe(run);
  const qvtest::ScreenshotPixels shot = run.shot("match_shot");
  ASSERT_FALSE(shot.empty());
  EXPECT_GE(shot.differingCells(empty, 80, 56, 10.0f, kAboveConsole), 2);
  EXPECT_GE(shot.differingCells(start, 80, 56, 10.0f, kAboveConsole), 2) << "nothing moved in the middle of the match";
}

TEST_F(BrawlRun, TheFirstHitShowsItsBlastFromCloseBy) {
  const MatchResult& run = played(kBrawl);
  ASSERT_TRUE(run.reported("first hit photographed")) << describe(run);
  ASSERT_TRUE(run.reported("calm view photographed")) << describe(run);
  const qvtest::ScreenshotPixels blast = run.shot("match_blast");
  const qvtest::ScreenshotPixels calm = run.shot("match_calm");
  ASSERT_FALSE(blast.empty());
  ASSERT_FALSE(calm.empty());
  // The blast's and the sparks' particles are small bright spots; the same
  // view of the empty arena after the match has none but the pointer's.
  const int spots = blast.cellsWithSpotsBrighterThan(80, 56, 235.0f, kAboveConsole);
  const int calmSpots = calm.cellsWithSpotsBrighterThan(80, 56, 235.0f, kAboveConsole);
  EXPECT_GE(spots, calmSpots + 4) << "no particles where the first rocket hit";
}

// A damaged model in place of the hovercraft's chassis model (the model
// file the model reader once stopped the game at): the model is reported
// and refused, the vehicle with it and with the reader's reason, and the
// game goes on to its end.
TEST_F(MatchRun, ADamagedVehicleModelIsRefusedAndTheGameGoesOn) {
  if (!brawlBuilt()) GTEST_SKIP() << "no " << kBrawl << " in " << qvtest::gameDir();
  const std::string damaged = qvtest::readFile(QV_DAMAGED_MODEL);
  ASSERT_FALSE(damaged.empty()) << QV_DAMAGED_MODEL;
  const MatchResult run = playMatch(kBrawl, kSeed, {{"models/vehicles/hoverl.cob", damaged}});
  ASSERT_TRUE(run.child.exited) << describe(run);
  EXPECT_EQ(run.child.status, 0) << describe(run);
  EXPECT_EQ(run.log.find("Assert failed"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("CORRUPTED ASSET?: 'models/vehicles/hoverl.cob': "), std::string::npos) << run.log;
  // The vehicle is not loaded, the player is told why on the console line,
  // and the match does not start.
  const std::string told = "Cannot load the vehicle Scenarios/Vehicles/BrawlHover.vmf: its chassis model cannot be "
                           "read (CORRUPTED ASSET?: 'models/vehicles/hoverl.cob': ParseCob::";
  EXPECT_NE(run.log.find("results: " + told), std::string::npos) << run.log;
  // The console's last line, which says why the match did not start, names
  // the vehicle and its reason.
  EXPECT_TRUE(run.reported("console line: The match could not be started: " + told)) << describe(run);
  EXPECT_TRUE(run.reported("scenario start refused")) << describe(run);
  EXPECT_FALSE(run.shots.at("start_refused").empty()) << describe(run);
}
