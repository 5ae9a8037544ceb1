// The scenario and wiring screens as a player meets them: the real program
// in a child process against a copy of the game folder, the console open,
// a user logged in, on a fixed step of 1/20 s. Commands go in as the
// command console takes them; the modes the vehicle screen's buttons
// would lead to are dispatched by the run itself (those buttons are
// enabled only for an editable slot vehicle, which comes with match
// setup). Screenshots and a report of what happened stay in the run's
// preferences folder, which the parent reads afterwards.
#include "app/FrameLoop.h"
#include "app/GameState.h"
#include "app/ShellCommands.h"
#include "app/Startup.h"
#include "consoleqv/Console.h"
#include "construction/WiringPanel.h"
#include "consoleqv/ConsoleToggler.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/EngineClock.h"
#include "graphics/Screenshot.h"
#include "gui/ComponentTree.h"
#include "gui/GuiMode.h"
#include "support/ChildProcess.h"
#include "support/ScreenshotPixels.h"
#include "support/TestHome.h"
#include "support/run/MatchDriver.h"
#include "util/SlowableClock.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrameMilliseconds = 50;
constexpr int kSettlePasses = 10;
constexpr int kSafetyPasses = 400;

enum class Phase { kBoot, kLogin, kScenarioMode, kLoading, kFlight, kWiring, kLeaving, kComponents, kDone };

struct Run {
  Phase phase = Phase::kBoot;
  int phasePass = 0;
  uint32_t ticks = 0;
  int clearsBefore = 0;
  std::unique_ptr<SlowableClock> clock;
  std::vector<std::string> report;
  std::string reportPath;
};

Run* sRun = nullptr;

void note(const std::string& line) { sRun->report.push_back(line); }

void enter(Phase phase) {
  sRun->phase = phase;
  sRun->phasePass = 0;
}

void setMode(const char* mode) {
  Event event(EvSetConsoleMode);
  event.s = mode;
  EventDispatcher::addEvent(event);
}

// The component's box in window pixels: "box <name> x0 y0 x1 y1".
void noteBox(const char* name, bool centred) {
  ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name);
  if (found == nullptr) {
    note(std::string("no component ") + name);
    return;
  }
  float x0 = found->getPosition().point().x;
  float y0 = found->getPosition().point().z;
  if (centred) {
    x0 -= found->getWidth() / 2.0f;
    y0 -= found->getHeight() / 2.0f;
  }
  float x1 = x0 + found->getWidth();
  float y1 = y0 + found->getHeight();
  guiUnitsToPixels(x0, y0);
  guiUnitsToPixels(x1, y1);
  std::ostringstream line;
  line << "box " << name << " " << static_cast<int>(x0) << " " << static_cast<int>(y0) << " " << static_cast<int>(x1)
       << " " << static_cast<int>(y1);
  note(line.str());
}

// Counts the selection requests the wiring panel sends: clearing its
// selection sends one at once (the wiring screen confirms it before the
// call returns).
class SelectionRequests : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    if (event.type == EvRequestChangeWiringSelection) ++mCount;
    return false;
  }
  int count() const { return mCount; }

private:
  int mCount = 0;
};

SelectionRequests& selectionRequests() {
  static SelectionRequests requests;
  return requests;
}

int panelClears() { return selectionRequests().count(); }

// What the layouts' "WiringPanel" is: construction's panel, not the
// console's stand-in.
std::string panelKind() {
  return dynamic_cast<WiringPanel*>(ComponentTree::getInstance()->findComponent("WiringPanel")) != nullptr
             ? "WiringPanel"
             : "another component";
}

void writeReport() {
  std::ofstream out(sRun->reportPath);
  for (const std::string& line : sRun->report) out << line << "\n";
}

void finish(const char* why) {
  if (why != nullptr) note(why);
  writeReport();
  ShellCommands::queue("quit");
  enter(Phase::kDone);
}

void step() {
  Run& run = *sRun;
  ++run.phasePass;
  run.ticks += kFrameMilliseconds;
  if (run.phase != Phase::kDone && run.phasePass > kSafetyPasses) {
    finish("a phase never ended");
    return;
  }
  switch (run.phase) {
    case Phase::kBoot:
      if (Console::exists() && Console::getInstance()->getToggler().getFadeState() == ConsoleToggler::Shown &&
          GameState::getMode() == GameState::kInConsole && run.phasePass >= kSettlePasses) {
        ShellCommands::queue("login ada");
        enter(Phase::kLogin);
      }
      break;
    case Phase::kLogin:
      if (run.phasePass == kSettlePasses) {
        setMode("ScenarioMode");
        enter(Phase::kScenarioMode);
      }
      break;
    case Phase::kScenarioMode:
      if (run.phasePass == kSettlePasses) {
        takeScreenshot("scenario_before");
        noteBox("ScenarioFlightPIP", false);
        ShellCommands::queue("loadscenario Scenarios/s_Brawl.vmf");
        enter(Phase::kLoading);
      }
      break;
    case Phase::kLoading:
      if (World::getInstance()->getArena() != nullptr) {
        note("scenario loaded");
        enter(Phase::kFlight);
      }
      break;
    case Phase::kFlight:
      if (run.phasePass == 2) takeScreenshot("scenario_flight_a");
      // The same console without the view, for what lies outside it.
      if (run.phasePass == 4) ComponentTree::getInstance()->findComponent("ScenarioFlightPIP")->setHidden(true);
      if (run.phasePass == 5) {
        takeScreenshot("scenario_without_view");
        ComponentTree::getInstance()->findComponent("ScenarioFlightPIP")->setHidden(false);
      }
      if (run.phasePass == 22) {
        takeScreenshot("scenario_flight_b");
        setMode("WiringMode");
        enter(Phase::kWiring);
      }
      break;
    case Phase::kWiring:
      if (run.phasePass == kSettlePasses) {
        takeScreenshot("wiring");
        noteBox("logHB", false);
        noteBox("WiringPanel", false);
        for (int row = 1; row <= 6; ++row) {
          const std::string name = "InspectorPropertySlot" + std::to_string(row) + "NameField";
          noteBox(name.c_str(), false);
        }
        note("panel kind " + panelKind());
        EventDispatcher::addHandler(&selectionRequests(), EventDispatcher::kPriorityInput);
        run.clearsBefore = panelClears();
        setMode("VehicleMode");
        enter(Phase::kLeaving);
      }
      break;
    case Phase::kLeaving:
      if (run.phasePass == 3) {
        note("panel clears " + std::to_string(panelClears() - run.clearsBefore));
        EventDispatcher::removeHandler(&selectionRequests());
        setMode("ComponentMode");
        enter(Phase::kComponents);
      }
      break;
    case Phase::kComponents:
      if (run.phasePass == kSettlePasses) {
        takeScreenshot("components");
        noteBox("physHB", false);
        finish(nullptr);
      }
      break;
    case Phase::kDone:
      break;
  }
}

int runConsole(const std::string& gameDir, const std::string& homeDir) {
  setenv("HOME", homeDir.c_str(), 1);
  setenv("QUINTAVER_DATA", gameDir.c_str(), 1);
  if (chdir(gameDir.c_str()) != 0) return 126;
  static Run run;
  sRun = &run;
  run.reportPath = homeDir + "/.vesk/quintaver/run-report.txt";
  run.clock = std::make_unique<SlowableClock>([] { return sRun->ticks; });
  graphics::setEngineClock(run.clock.get());
  setFramePassHook(&step);
  char program[] = "quintaver";
  char* argv[] = {program, nullptr};
  return runGame(1, argv);
}

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool found = false;
};

class ConsoleScreensRun : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr) return;
    const std::string game = match::gameFolderCopy(qvtest::gameDir(), {});
    const std::string home = qvtest::makeTempDir("console-home");
    sPrefs = home + "/.vesk/quintaver";
    fs::create_directories(sPrefs);
    sChild = qvtest::runInChild([&] { return runConsole(game, home); });
    // QV_RUN_KEEP names a folder that keeps the run's screenshots and logs
    // for a look after the test.
    if (const char* keep = std::getenv("QV_RUN_KEEP")) {
      fs::create_directories(keep);
      std::ofstream(fs::path(keep) / "stderr.txt") << sChild.err;
      for (const fs::directory_entry& entry : fs::directory_iterator(sPrefs)) {
        if (entry.is_regular_file()) {
          fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
      }
    }
    // The run's folder goes with the first test: everything is read now.
    for (const char* base : {"scenario_before", "scenario_flight_a", "scenario_flight_b", "scenario_without_view",
                             "wiring", "components"}) {
      sShots[base] = qvtest::ScreenshotPixels::read(sPrefs + "/" + base + "00.tga");
    }
    std::ifstream in(sPrefs + "/run-report.txt");
    std::string line;
    while (std::getline(in, line)) sReport.push_back(line);
  }
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: the run needs one (it runs under xvfb-run)";
  }
  static qvtest::ScreenshotPixels shot(const std::string& base) {
    const auto found = sShots.find(base);
    return found != sShots.end() ? found->second : qvtest::ScreenshotPixels();
  }
  static bool reported(const std::string& line) {
    for (const std::string& each : sReport) {
      if (each == line) return true;
    }
    return false;
  }
  static Box box(const std::string& name) {
    Box found;
    for (const std::string& each : sReport) {
      std::istringstream words(each);
      std::string word;
      std::string named;
      if (words >> word >> named && word == "box" && named == name) {
        words >> found.x0 >> found.y0 >> found.x1 >> found.y1;
        found.found = true;
      }
    }
    return found;
  }
  static std::string context() {
    std::string text = "report:\n";
    for (const std::string& line : sReport) text += line + "\n";
    return text + "stderr tail:\n" + sChild.err.substr(sChild.err.size() > 3000 ? sChild.err.size() - 3000 : 0);
  }
  // The largest difference of any channel between the two pictures' means
  // over the rectangle.
  static float meanDifference(const qvtest::ScreenshotPixels& a, const qvtest::ScreenshotPixels& b, int x0, int y0,
                              int x1, int y1) {
    const qvtest::ScreenshotPixels::Rgb ma = a.mean(x0, y0, x1, y1);
    const qvtest::ScreenshotPixels::Rgb mb = b.mean(x0, y0, x1, y1);
    return std::max({std::fabs(ma.r - mb.r), std::fabs(ma.g - mb.g), std::fabs(ma.b - mb.b)});
  }

  static std::string sPrefs;
  static qvtest::ChildResult sChild;
  static std::vector<std::string> sReport;
  static std::map<std::string, qvtest::ScreenshotPixels> sShots;
};

std::string ConsoleScreensRun::sPrefs;
qvtest::ChildResult ConsoleScreensRun::sChild;
std::vector<std::string> ConsoleScreensRun::sReport;
std::map<std::string, qvtest::ScreenshotPixels> ConsoleScreensRun::sShots;

TEST_F(ConsoleScreensRun, TheScenarioViewFliesOverTheLoadedArenaInsideItsRectangleOnly) {
  ASSERT_TRUE(reported("scenario loaded")) << context();
  const Box view = box("ScenarioFlightPIP");
  ASSERT_TRUE(view.found) << context();
  const qvtest::ScreenshotPixels before = shot("scenario_before");
  const qvtest::ScreenshotPixels a = shot("scenario_flight_a");
  const qvtest::ScreenshotPixels b = shot("scenario_flight_b");
  ASSERT_FALSE(before.empty() || a.empty() || b.empty()) << context();
  EXPECT_GT(meanDifference(before, a, view.x0, view.y0, view.x1, view.y1), 3.0f) << "the arena shows in the view";
  EXPECT_GT(a.differingCells(b, 8, 8, 2.0f), 0) << "a second of flight moves the picture";
  int inside = 0;
  for (const auto& cell : {std::pair<int, int>{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    const int w = (view.x1 - view.x0) / 2;
    const int h = (view.y1 - view.y0) / 2;
    const int x = view.x0 + cell.first * w;
    const int y = view.y0 + cell.second * h;
    if (meanDifference(a, b, x, y, x + w, y + h) > 0.5f) ++inside;
  }
  EXPECT_GT(inside, 0) << "the flight changes the view's own pixels";
  // Outside the view the console is as the same frame draws it without
  // the view (loading the arena changes the console's backdrop itself).
  const qvtest::ScreenshotPixels without = shot("scenario_without_view");
  ASSERT_FALSE(without.empty());
  int outside = 0;
  int differing = 0;
  for (int y = 4; y < 560; y += 8) {
    for (int x = 4; x < 796; x += 8) {
      if (x >= view.x0 - 2 && x < view.x1 + 2 && y >= view.y0 - 2 && y < view.y1 + 2) continue;
      ++outside;
      const qvtest::ScreenshotPixels::Rgb was = without.at(x, y);
      const qvtest::ScreenshotPixels::Rgb now = a.at(x, y);
      if (std::fabs(was.r - now.r) > 2 || std::fabs(was.g - now.g) > 2 || std::fabs(was.b - now.b) > 2) ++differing;
    }
  }
  EXPECT_GT(outside, 5000);
  EXPECT_EQ(differing, 0) << "pixels outside the view changed";
  EXPECT_GT(meanDifference(without, a, view.x0, view.y0, view.x1, view.y1), 3.0f) << "the view draws the arena";
}

TEST_F(ConsoleScreensRun, TheWiringScreenShowsTheLogicBinAndThePanelWithEveryRowHidden) {
  const Box bin = box("logHB");
  const Box panel = box("WiringPanel");
  ASSERT_TRUE(bin.found && panel.found) << context();
  const qvtest::ScreenshotPixels wiring = shot("wiring");
  ASSERT_FALSE(wiring.empty()) << context();
  // The bin's edge bars: 2 pixels wide on its left and right edges.
  const qvtest::ScreenshotPixels::Rgb bar = wiring.at(bin.x0, (bin.y0 + bin.y1) / 2);
  EXPECT_NEAR(bar.r, 0.0f, 2.0f);
  EXPECT_NEAR(bar.g, 128.0f, 2.0f);
  EXPECT_NEAR(bar.b, 0.0f, 2.0f);
  // The panel is construction's, and without a vehicle in the current slot
  // it draws nothing: no outline along its top edge, as the console's
  // stand-in would draw.
  EXPECT_TRUE(reported("panel kind WiringPanel")) << context();
  int outlined = 0;
  for (int x = panel.x0 + 10; x < panel.x1 - 10; x += 10) {
    for (int y = panel.y0 - 1; y <= panel.y0 + 1; ++y) {
      const qvtest::ScreenshotPixels::Rgb seen = wiring.at(x, y);
      if (seen.g > 100.0f && seen.r < 40.0f && seen.b < 40.0f) {
        ++outlined;
        break;
      }
    }
  }
  EXPECT_EQ(outlined, 0) << "no stand-in's outline";
  // No row shows: the rows' places look like the backdrop beside them.
  const Box row = box("InspectorPropertySlot1NameField");
  ASSERT_TRUE(row.found);
  const Box last = box("InspectorPropertySlot6NameField");
  const qvtest::ScreenshotPixels::Rgb rows = wiring.mean(row.x0, row.y0, row.x1 + 130, last.y1);
  // The backdrop below the rows, right of the bin's row list.
  const qvtest::ScreenshotPixels::Rgb backdrop = wiring.mean(row.x0 + 100, last.y1 + 8, row.x1 + 130, bin.y0 - 5);
  EXPECT_NEAR(rows.r, backdrop.r, 3.0f);
  EXPECT_NEAR(rows.g, backdrop.g, 3.0f);
  EXPECT_NEAR(rows.b, backdrop.b, 3.0f);
}

TEST_F(ConsoleScreensRun, TheComponentScreenShowsThePhysicalBin) {
  const Box bin = box("physHB");
  ASSERT_TRUE(bin.found) << context();
  const qvtest::ScreenshotPixels components = shot("components");
  ASSERT_FALSE(components.empty()) << context();
  for (const int x : {bin.x0, bin.x1}) {
    const qvtest::ScreenshotPixels::Rgb bar = components.at(x, (bin.y0 + bin.y1) / 2);
    EXPECT_NEAR(bar.g, 128.0f, 2.0f) << x;
    EXPECT_NEAR(bar.r + bar.b, 0.0f, 4.0f) << x;
  }
}

TEST_F(ConsoleScreensRun, LeavingTheWiringScreenClearsThePanelsSelectionOnce) {
  EXPECT_TRUE(reported("panel clears 1")) << context();
}

}  // namespace
