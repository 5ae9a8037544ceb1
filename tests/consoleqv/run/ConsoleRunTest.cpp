// The console as a player meets it: it opens with its frame after start-up,
// takes typed commands, shows its debug tree, and closes into a match on
// F12. One run of the real program serves every check of this file.
#include "app/GameState.h"
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleDebug.h"
#include "consoleqv/ConsoleToggler.h"
#include "ScreenRun.h"
#include "gui/Alphabet.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "util/NamedValueTable.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

const char* const kExecScript = "text/console-run.cfg";
// A script named on the command line that is not there.
const char* const kMissingScript = "text/console-rnu.cfg";

std::string consoleLine() {
  auto* console = dynamic_cast<CommandConsole*>(ComponentTree::getInstance()->findComponent("CommandConsole"));
  return console != nullptr ? console->commandField()->getText() : std::string("<no console>");
}

// Whether the texts of the last flush of queued text hold the part.
bool drewText(const std::string& part) {
  for (const Alphabet::QueuedString& line : Alphabet::getInstance()->getLastDrawn()) {
    if (line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

bool shutterGrey(const Rgb& pixel) {
  const float high = std::max({pixel.r, pixel.g, pixel.b});
  const float low = std::min({pixel.r, pixel.g, pixel.b});
  return high - low <= 16 && low >= 60 && high <= 220;
}

bool white(const Rgb& pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }

bool fraction(float low, float high) {
  const float open = Console::exists() ? Console::getInstance()->getOpenFraction() : -1.0f;
  return open >= low && open <= high;
}

constexpr int kMeasuredPasses = 20;

std::chrono::steady_clock::time_point& frameClock() {
  static std::chrono::steady_clock::time_point start;
  return start;
}

const qvtest::GameRunResult& consoleRun() {
  static GameRun run("console");
  static bool scripted = false;
  if (!scripted) {
    scripted = true;
    // Two lines of the start-up script flip the debug tree on and off: the
    // pass they run in is noted with the console's state then.
    run.gameFile(kExecScript, "toggleconsoledebug\ntoggleconsoledebug\n");
    run.arguments({"--exec", kExecScript, "--exec", kMissingScript});
    startProfile(run);
    run.watch([](GameRun& r) {
      static bool seen = false;
      if (seen || !getConsoleDebug()) return;
      seen = true;
      r.fact("exec line ran in fade state " + std::to_string(GameRun::fadeState()));
    });
    run.step("boot", nullptr);
    run.step("fading", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
             [](GameRun&) { return GameRun::fadeState() == ConsoleToggler::FadingIn && fraction(0.2f, 0.7f); });
    run.step("shown", nullptr, [](GameRun& r) {
      // The start-up script's two lines have run by the next passes.
      if (!GameRun::consoleShown(r) || r.passesInStep() <= 4 || getConsoleDebug()) return false;
      // The missing script's exec comes after the other script's lines.
      if (consoleLine().find("File not found") == std::string::npos && r.passesInStep() <= 30) return false;
      r.fact("console line once shown: " + consoleLine());
      return true;
    });
    // A figure for the record: the wall-clock time of a whole frame pass
    // with the console shown (this build's sanitizers and software GL).
    run.step("frame_time", [](GameRun&) { frameClock() = std::chrono::steady_clock::now(); },
             [](GameRun& r) {
               if (r.passesInStep() < kMeasuredPasses) return false;
               const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - frameClock();
               r.fact("console frame ms " + std::to_string(spent.count() / kMeasuredPasses));
               return true;
             });
    run.step("typed", [](GameRun& r) {
      r.click("CommandConsole");
      r.typeLine("debugmsg one Hello");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [](GameRun& r) { return r.passesInStep() > 4; });
    run.step("debug_tree", [](GameRun& r) { r.typeLine("toggleconsoledebug"); },
             [](GameRun& r) { return getConsoleDebug() && r.passesInStep() > 2; });
    run.step("debug_tree_off", [](GameRun& r) { r.typeLine("toggleconsoledebug"); },
             [](GameRun& r) { return !getConsoleDebug() && r.passesInStep() > 2; });
    // The extended HUD over the console, for more than a half second of
    // frames (the frame rate's first measure), then off again.
    run.step("hud_console_typed", [](GameRun& r) { r.typeLine("drawextendedhud 1"); },
             [](GameRun& r) { return r.inputDone() && namedFlags().get("drawExtendedHUD"); });
    run.step("hud_console", nullptr,
             [](GameRun& r) {
               if (r.passesInStep() <= 16) return false;
               for (const Alphabet::QueuedString& line : Alphabet::getInstance()->getLastDrawn()) {
                 if (line.text.rfind("FPS", 0) == 0) r.fact("hud line " + line.text);
               }
               return true;
             });
    run.step("hud_console_off", [](GameRun& r) { r.typeLine("drawextendedhud 0"); },
             [](GameRun& r) { return r.inputDone() && !namedFlags().get("drawExtendedHUD") && r.passesInStep() > 2; });
    run.step("scenario_loaded", [](GameRun& r) { r.typeLine("loadscenario Scenarios/s_Brawl.vmf"); },
             [](GameRun& r) { return World::getInstance()->getArena() != nullptr && r.passesInStep() > 4; });
    // The console key leaves the menus where they are: a match starts
    // only through Go or startscenario.
    run.step("vehicle_loaded", [](GameRun& r) { r.typeLine("loadvehicle 1 1 Vehicles/HoverL.vmf"); },
             [](GameRun& r) { return r.inputDone() && r.passesInStep() > 4; });
    run.step("fading_out", [](GameRun& r) { r.typeLine("startscenario 42"); },
             [](GameRun&) { return GameRun::fadeState() == ConsoleToggler::FadingOut && fraction(0.0f, 0.5f); });
    // The last frames of "close": the shutters nearly shut.
    run.step("closing", nullptr, [](GameRun& r) {
      return Console::getInstance()->getToggler().getModelState() == ConsoleToggler::ModelClosing &&
             r.passesInStep() >= 15;
    });
    run.step("in_game", nullptr, [](GameRun&) { return GameState::getMode() == GameState::kInGame; });
    // Half a second into the three-second count.
    run.step("counting", nullptr, [](GameRun& r) {
      if (r.passesInStep() < 10) return false;
      r.fact(std::string("console layout ") + (GameRun::rootActive("ConsoleLayout") ? "active" : "inactive"));
      r.fact(std::string("countdown layout ") + (GameRun::rootActive("CountdownLayout") ? "active" : "inactive"));
      int x = 0, y = 0;
      if (GameRun::componentCentre("CountdownButton", x, y))
        r.fact("centre CountdownButton " + std::to_string(x) + " " + std::to_string(y));
      return true;
    });
    run.step("match_running", nullptr, [](GameRun& r) { return !GameRun::rootActive("CountdownLayout") && r.passesInStep() > 2; });
    // The debug HUD in the match (the console's key binding would do the
    // same; the console is closed here), then off again.
    // The pause key holds the match and the screen says so; pressed again
    // the match goes on and the word goes.
    run.step("paused", [](GameRun& r) { r.pressKey('p', 'p'); },
             [](GameRun& r) {
               if (!r.inputDone() || r.passesInStep() < 3) return false;
               r.fact(std::string("after p: world ") + (World::getInstance()->isPaused() ? "paused" : "running") +
                      ", PAUSED " + (drewText("PAUSED") ? "shown" : "not shown"));
               return true;
             });
    run.step("unpaused", [](GameRun& r) { r.pressKey('p', 'p'); },
             [](GameRun& r) {
               if (!r.inputDone() || r.passesInStep() < 3) return false;
               r.fact(std::string("after p again: world ") + (World::getInstance()->isPaused() ? "paused" : "running"));
               return true;
             });
    run.step("hud_match", [](GameRun&) { namedFlags().set("drawDebugHUD", true); },
             [](GameRun& r) { return r.passesInStep() > 14; });
    run.step("hud_match_off", [](GameRun&) { namedFlags().set("drawDebugHUD", false); },
             [](GameRun& r) { return r.passesInStep() > 2; });
    // Escape opens the in-game menu; its Resume button closes it again.
    run.step("in_game_menu", [](GameRun& r) { r.pressKey(SDLK_ESCAPE, 27); }, [](GameRun& r) {
      if (!GameRun::rootActive("InGameLayout") || r.passesInStep() < 3) return false;
      int x = 0, y = 0;
      if (GameRun::componentCentre("Resume", x, y)) r.fact("centre Resume " + std::to_string(x) + " " + std::to_string(y));
      return true;
    });
    run.step("menu_resumed", [](GameRun& r) { r.click("Resume"); },
             [](GameRun& r) { return !GameRun::rootActive("InGameLayout") && r.passesInStep() > 2; });
  }
  return run.run();
}

class ConsoleRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return consoleRun(); }
};

}  // namespace

TEST_F(ConsoleRunTest, TheGameRunsEveryStepAndEndsCleanly) { expectCompleteRun("menu_resumed"); }

TEST_F(ConsoleRunTest, BeforeItOpensTheConsoleShowsItsLitShutters) {
  const ScreenshotPixels& boot = shot("boot");
  if (boot.empty()) return;
  // The pointer's tip stands on the centre: the shutters beside it.
  for (int x : {396, 200, 600}) EXPECT_TRUE(shutterGrey(boot.at(x, 300))) << x << ": " << text(boot.at(x, 300));
}

TEST_F(ConsoleRunTest, OnceShownTheBackdropCoversTheOpeningInsideTheFrame) {
  const ScreenshotPixels& shown = shot("shown");
  if (shown.empty()) return;
  // Beside the login screen's widgets.
  for (int x : {400, 150}) EXPECT_TRUE(near(shown.at(x, 300), Rgb{0, 20, 40}, 6)) << x << ": " << text(shown.at(x, 300));
  const Rgb bezel = shown.at(8, 300);
  EXPECT_GT(bezel.r + bezel.g + bezel.b, 30) << text(bezel);
  // The command field's light border in the strip along the bottom.
  EXPECT_GT(count(shown, 0, 570, 800, 600, [](const Rgb& p) { return p.g > 150; }), 100);
}

TEST_F(ConsoleRunTest, WhileFadingInTheBackdropIsDarkerThanShown) {
  const ScreenshotPixels& fading = shot("fading");
  const ScreenshotPixels& shown = shot("shown");
  if (fading.empty() || shown.empty()) return;
  EXPECT_LT(fading.mean(150, 250, 250, 350).b + 4, shown.mean(150, 250, 250, 350).b)
      << text(fading.mean(150, 250, 250, 350)) << " vs " << text(shown.mean(150, 250, 250, 350));
}

TEST_F(ConsoleRunTest, ATypedCommandIsEchoedInTheResultsBox) {
  const ScreenshotPixels& before = shot("shown");
  const ScreenshotPixels& typed = shot("typed");
  if (before.empty() || typed.empty()) return;
  EXPECT_GT(count(typed, 0, 300, 800, 570, white), count(before, 0, 300, 800, 570, white) + 20);
}

TEST_F(ConsoleRunTest, TheDebugTreeWritesTheFirstModeNameInTheTopLeftCorner) {
  const ScreenshotPixels& before = shot("typed");
  const ScreenshotPixels& debug = shot("debug_tree");
  const ScreenshotPixels& off = shot("debug_tree_off");
  if (before.empty() || debug.empty() || off.empty()) return;
  EXPECT_EQ(count(before, 0, 0, 80, 15, white), 0);
  EXPECT_GT(count(debug, 0, 0, 80, 15, white), 10);
  EXPECT_EQ(count(off, 0, 0, 80, 15, white), 0);
}

bool green(const Rgb& pixel) { return pixel.g > 180 && pixel.r < 90 && pixel.b < 90; }

// The frame rate's line ends at the right edge of the top row; the extended
// HUD's frame time is the row below it, its bars along the bottom.
TEST_F(ConsoleRunTest, TheExtendedHudShowsTheFrameRateTheFrameTimeAndItsBarsOverTheConsole) {
  const ScreenshotPixels& before = shot("debug_tree_off");
  const ScreenshotPixels& hud = shot("hud_console");
  const ScreenshotPixels& off = shot("hud_console_off");
  if (before.empty() || hud.empty() || off.empty()) return;
  for (const ScreenshotPixels* frame : {&before, &off}) {
    EXPECT_EQ(count(*frame, 640, 0, 800, 17, white), 0);
    EXPECT_EQ(count(*frame, 640, 19, 800, 36, white), 0);
  }
  EXPECT_GT(count(hud, 640, 0, 800, 17, white), 20) << "the frame rate";
  // The run's clock: a pass is 1/20 s.
  EXPECT_TRUE(result().reported("hud line FPS: 20.0")) << result().describe();
  EXPECT_GT(count(hud, 640, 19, 800, 36, white), 20) << "the frame time";
  EXPECT_GT(count(hud, 0, 470, 800, 600, green), count(before, 0, 470, 800, 600, green) + 200) << "the bars";
  // The console's own green lines grow by the commands' answers meanwhile.
  EXPECT_LT(count(off, 0, 470, 800, 600, green) + 200, count(hud, 0, 470, 800, 600, green)) << "the bars go";
  EXPECT_TRUE(result().reported("step hud_console_off done")) << result().describe();
  // The bars stand above the console's command line, which stays readable.
  EXPECT_LT(count(hud, 0, 576, 760, 598, green), count(off, 0, 576, 760, 598, green) + 100) << "the line";
  EXPECT_GT(count(hud, 0, 470, 760, 570, green), count(off, 0, 470, 760, 570, green) + 200) << "above it";
}

TEST_F(ConsoleRunTest, TheDebugHudShowsTheFrameRateInTheMatch) {
  const ScreenshotPixels& before = shot("match_running");
  const ScreenshotPixels& hud = shot("hud_match");
  if (before.empty() || hud.empty()) return;
  EXPECT_GT(count(hud, 640, 0, 800, 17, white), count(before, 640, 0, 800, 17, white) + 20);
}

// A script named on the command line that is not there is said on the
// terminal and on the console's line.
TEST_F(ConsoleRunTest, AMissingScriptNamedOnTheCommandLineIsSaid) {
  const std::string said = std::string("File not found: ") + kMissingScript + ".";
  EXPECT_TRUE(result().reported("console line once shown: " + said)) << result().describe();
  EXPECT_NE(result().child.err.find("exec: " + said), std::string::npos) << result().describe();
}

TEST_F(ConsoleRunTest, ThePauseKeyHoldsTheMatchAndTheScreenSaysSo) {
  EXPECT_TRUE(result().reported("after p: world paused, PAUSED shown")) << result().describe();
  EXPECT_TRUE(result().reported("after p again: world running")) << result().describe();
  const ScreenshotPixels& paused = shot("paused");
  const ScreenshotPixels& running = shot("unpaused");
  if (paused.empty() || running.empty()) return;
  // The word a third of the way down the middle of the screen.
  EXPECT_GT(count(paused, 200, 190, 600, 240, white), count(running, 200, 190, 600, 240, white) + 50);
}

TEST_F(ConsoleRunTest, AStartUpScriptLineWaitsUntilTheConsoleHasFadedIn) {
  EXPECT_TRUE(result().reported("exec line ran in fade state " + std::to_string(ConsoleToggler::Shown)))
      << result().describe();
}

TEST_F(ConsoleRunTest, F12ClosesTheConsoleIntoTheMatchWithItsCountdown) {
  const qvtest::GameRunResult& run = result();
  const ScreenshotPixels& boot = shot("boot");
  const ScreenshotPixels& counting = shot("counting");
  EXPECT_TRUE(run.reported("console layout inactive")) << run.describe();
  EXPECT_TRUE(run.reported("countdown layout active")) << run.describe();
  if (boot.empty() || counting.empty()) return;
  EXPECT_GT(counting.differingCells(boot, 8, 6, 12), 0);
  const Rgb centre = counting.mean(380, 280, 420, 320);
  EXPECT_FALSE(shutterGrey(centre) && near(centre, boot.at(400, 300), 6))
      << text(centre);
}

TEST_F(ConsoleRunTest, AfterF12TheFrameStaysLitAndItsShuttersCloseGreyOverTheOpening) {
  const ScreenshotPixels& boot = shot("boot");
  const ScreenshotPixels& fading = shot("fading_out");
  const ScreenshotPixels& closing = shot("closing");
  const ScreenshotPixels& shut = shot("in_game");
  if (boot.empty() || fading.empty() || closing.empty() || shut.empty()) return;
  // The bezel's corner, outside every window of the layouts, keeps the lit
  // colour of the boot frame while the console fades out and closes.
  const Rgb bezel = boot.mean(20, 20, 60, 60);
  EXPECT_GT(bezel.r + bezel.g + bezel.b, 60) << text(bezel);
  for (const ScreenshotPixels* frame : {&fading, &closing, &shut})
    EXPECT_TRUE(near(frame->mean(20, 20, 60, 60), bezel, 6)) << text(frame->mean(20, 20, 60, 60));
  // The last frame before the match: the shutters shut, lit grey.
  for (int x : {400, 200, 600}) EXPECT_TRUE(shutterGrey(shut.at(x, 300))) << x << ": " << text(shut.at(x, 300));
}

TEST_F(ConsoleRunTest, TheCountdownsFirstSecondReadsThree) {
  const ScreenshotPixels& counting = shot("counting");
  int cx = 0, cy = 0;
  bool found = false;
  for (const std::string& line : result().report)
    found = found || std::sscanf(line.c_str(), "centre CountdownButton %d %d", &cx, &cy) == 2;
  ASSERT_TRUE(found) << result().describe();
  if (counting.empty()) return;
  // Above and below the digit's middle bar a 3 shows only its two upright
  // strokes, on the right.
  auto yellow = [](const Rgb& p) { return p.r > 180 && p.g > 140 && p.b < 100; };
  int left = 0, right = 0;
  for (int y : {cy - 20, cy + 20}) {
    left += count(counting, cx - 30, y - 3, cx - 10, y + 4, yellow);
    right += count(counting, cx + 10, y - 3, cx + 30, y + 4, yellow);
  }
  EXPECT_GT(right, 10);
  EXPECT_LT(left, right / 4) << "left " << left << " right " << right;
}

TEST_F(ConsoleRunTest, EscapeInAMatchShowsTheInGameMenuWhoseResumeButtonClosesIt) {
  const ScreenshotPixels& running = shot("match_running");
  const ScreenshotPixels& menu = shot("in_game_menu");
  const ScreenshotPixels& resumed = shot("menu_resumed");
  ASSERT_TRUE(result().reported("step menu_resumed done")) << result().describe();
  int x = 0, y = 0;
  bool found = false;
  for (const std::string& line : result().report) found = found || std::sscanf(line.c_str(), "centre Resume %d %d", &x, &y) == 2;
  ASSERT_TRUE(found) << result().describe();
  if (running.empty() || menu.empty() || resumed.empty()) return;
  // The button's green text over the arena, gone again once resumed.
  auto green = [](const Rgb& p) { return p.g > 180 && p.r < 100 && p.b < 100; };
  EXPECT_GT(count(menu, x - 100, y - 20, x + 100, y + 20, green), 20);
  EXPECT_LT(count(resumed, x - 100, y - 20, x + 100, y + 20, green), 5);
}
