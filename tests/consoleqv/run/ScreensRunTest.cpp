// The scenario, wiring and component screens as a player meets them: the
// real program, the console open, a user logged in through the command
// console, the Brawl loaded by a typed "loadscenario". The modes the
// vehicle screen's buttons lead to are switched by the run itself: those
// buttons are enabled only for an editable slot vehicle, which comes with
// match setup. One run serves every check of this file.
#include "screens/wiring/WiringPanel.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/GuiMode.h"
#include "ScreenRun.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

void setMode(const char* mode) {
  Event event(EvSetConsoleMode);
  event.s = mode;
  EventDispatcher::addEvent(event);
}

bool modeActive(const char* mode) { return ComponentTree::getInstance()->isModeActive(mode); }

bool commandConsoleClosed() {
  auto* console = dynamic_cast<CommandConsole*>(ComponentTree::getInstance()->findComponent("CommandConsole"));
  return console != nullptr && !console->isOpen();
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

// 1 when the layouts' "WiringPanel" is construction's panel (not the
// console's stand-in).
int panelIsConstructions() {
  return dynamic_cast<WiringPanel*>(ComponentTree::getInstance()->findComponent("WiringPanel")) != nullptr ? 1 : 0;
}

void setViewHidden(bool hidden) {
  if (ConsoleComponent* view = ComponentTree::getInstance()->findComponent("ScenarioFlightPIP")) view->setHidden(hidden);
}

const qvtest::GameRunResult& screensRun() {
  static GameRun run("screens");
  static bool scripted = false;
  if (!scripted) {
    scripted = true;
    startProfile(run);
    run.step("shown", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); }, GameRun::consoleShown);
    // A login ends on the scenario screen; the click on its navigation
    // button also closes the command console's results.
    run.step("scenario_mode", [](GameRun& r) {
      r.click("CommandConsole");
      r.typeLine("login ada");
      r.click("NavScenarios");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
      noteBox(r, "ScenarioFlightPIP");
      // What the scenario screen shows of the scenario it loads, and the
      // two ways to the vehicles, which the chosen scenario opens.
      for (const char* field : {"ScenarioName", "ScenarioDescription", "BattleRadioMenu", "VehicleButton", "NavVehicles"}) {
        noteBox(r, field);
      }
    }, [](GameRun& r) { return r.inputDone() && modeActive("ScenarioMode") && commandConsoleClosed() && r.passesInStep() > 4; });
    // The pointer's way off the navigation button has ended.
    run.step("before_load", nullptr, [](GameRun& r) { return r.passesInStep() >= 5; });
    run.step("loading", [](GameRun& r) {
      r.click("CommandConsole");
      r.typeLine("loadscenario Scenarios/s_Brawl.vmf");
      r.click("NavScenarios");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [](GameRun& r) { return r.inputDone() && commandConsoleClosed() && World::getInstance()->getArena() != nullptr; });
    run.step("flight_a", nullptr, [](GameRun& r) { return r.passesInStep() >= 2; });
    run.step("without_view", [](GameRun&) { setViewHidden(true); }, [](GameRun& r) { return r.passesInStep() >= 1; });
    run.step("flight_b", [](GameRun&) { setViewHidden(false); }, [](GameRun& r) { return r.passesInStep() >= 20; });
    run.step("wiring", [](GameRun& r) {
      setMode("WiringMode");
      noteBox(r, "logHB");
      noteBox(r, "WiringPanel");
      noteBox(r, "InspectorPropertySlot1NameField");
      noteBox(r, "InspectorPropertySlot6NameField");
      // The logic bin's current brick shows its name and description here.
      noteBox(r, "HBWiringNameEditBox");
      noteBox(r, "HBWiringDescTextBox");
      EventDispatcher::addHandler(&selectionRequests(), EventDispatcher::kPriorityInput);
    }, [](GameRun& r) {
      if (!modeActive("WiringMode") || r.passesInStep() < 4) return false;
      r.fact("construction panel " + std::to_string(panelIsConstructions()));
      r.fact("clears before " + std::to_string(panelClears()));
      return true;
    });
    run.step("vehicles", [](GameRun&) { setMode("VehicleMode"); }, [](GameRun& r) {
      if (!modeActive("VehicleMode") || r.passesInStep() < 3) return false;
      r.fact("clears after " + std::to_string(panelClears()));
      EventDispatcher::removeHandler(&selectionRequests());
      return true;
    });
    run.step("components", [](GameRun& r) {
      setMode("ComponentMode");
      noteBox(r, "physHB");
    }, [](GameRun& r) { return modeActive("ComponentMode") && r.passesInStep() > 4; });
  }
  return run.run();
}

class ScreensRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return screensRun(); }
  Box box(const std::string& name) { return boxOf(result(), name); }
  int reportedNumber(const std::string& prefix) {
    for (const std::string& each : result().report) {
      if (each.rfind(prefix, 0) == 0) return std::stoi(each.substr(prefix.size()));
    }
    return -1000;
  }
  static float meanDifference(const ScreenshotPixels& a, const ScreenshotPixels& b, int x0, int y0, int x1, int y1) {
    const Rgb ma = a.mean(x0, y0, x1, y1);
    const Rgb mb = b.mean(x0, y0, x1, y1);
    return std::max({std::fabs(ma.r - mb.r), std::fabs(ma.g - mb.g), std::fabs(ma.b - mb.b)});
  }
};

}  // namespace

TEST_F(ScreensRunTest, TheGameRunsEveryStepAndEndsCleanly) { expectCompleteRun("components"); }

TEST_F(ScreensRunTest, TheScenarioViewFliesOverTheLoadedArenaInsideItsRectangleOnly) {
  const Box view = box("ScenarioFlightPIP");
  ASSERT_TRUE(view.found) << result().describe();
  const ScreenshotPixels& before = shot("before_load");
  const ScreenshotPixels& a = shot("flight_a");
  const ScreenshotPixels& without = shot("without_view");
  const ScreenshotPixels& b = shot("flight_b");
  ASSERT_FALSE(before.empty() || a.empty() || without.empty() || b.empty());
  EXPECT_GT(meanDifference(before, a, view.x0, view.y0, view.x1, view.y1), 3.0f) << "the arena shows in the view";
  EXPECT_GT(meanDifference(without, a, view.x0, view.y0, view.x1, view.y1), 3.0f) << "the view draws it";
  int moved = 0;
  const int w = (view.x1 - view.x0) / 2;
  const int h = (view.y1 - view.y0) / 2;
  for (int cx = 0; cx < 2; ++cx) {
    for (int cy = 0; cy < 2; ++cy) {
      const int x = view.x0 + cx * w;
      const int y = view.y0 + cy * h;
      if (meanDifference(a, b, x, y, x + w, y + h) > 0.5f) ++moved;
    }
  }
  EXPECT_GT(moved, 0) << "a second of flight moves the view's picture";
  // Outside the view (and above the command strip, which shows the last
  // line printed) the console is as it was before the load, but for the
  // fields that show the loaded scenario and the two ways on to the
  // vehicles it opens, and as the same frame draws it without the view.
  std::vector<Box> fields;
  for (const char* field : {"ScenarioName", "ScenarioDescription", "BattleRadioMenu", "VehicleButton", "NavVehicles"}) {
    const Box shown = box(field);
    if (shown.found) fields.push_back(shown);
  }
  const auto inField = [&fields](int x, int y) {
    for (const Box& f : fields) {
      if (x >= f.x0 - 2 && x < f.x1 + 2 && y >= f.y0 - 2 && y < f.y1 + 2) return true;
    }
    return false;
  };
  int outside = 0;
  int changed = 0;
  int differing = 0;
  for (int y = 4; y < 560; y += 8) {
    for (int x = 4; x < 796; x += 8) {
      if (x >= view.x0 - 2 && x < view.x1 + 2 && y >= view.y0 - 2 && y < view.y1 + 2) continue;
      ++outside;
      if (!inField(x, y) && !near(before.at(x, y), a.at(x, y), 2.0f)) ++changed;
      if (!near(without.at(x, y), a.at(x, y), 2.0f)) ++differing;
    }
  }
  EXPECT_GT(outside, 5000);
  EXPECT_EQ(changed, 0) << "pixels outside the view changed with the load";
  EXPECT_EQ(differing, 0) << "pixels outside the view changed with the view";
}

TEST_F(ScreensRunTest, TheWiringScreenShowsTheLogicBinAndThePanelWithEveryRowHidden) {
  const Box bin = box("logHB");
  const Box panel = box("WiringPanel");
  const Box row = box("InspectorPropertySlot1NameField");
  const Box last = box("InspectorPropertySlot6NameField");
  ASSERT_TRUE(bin.found && panel.found && row.found && last.found) << result().describe();
  const ScreenshotPixels& wiring = shot("wiring");
  ASSERT_FALSE(wiring.empty());
  for (const int x : {bin.x0, bin.x1}) {
    EXPECT_TRUE(near(wiring.at(x, (bin.y0 + bin.y1) / 2), Rgb{0, 128, 0}, 2.0f)) << "the bin's edge bar at x " << x;
  }
  // The panel is construction's, and without a vehicle in the current slot
  // it draws nothing: no outline along its top edge, as the console's
  // stand-in would draw.
  EXPECT_EQ(reportedNumber("construction panel "), 1) << result().describe();
  int outlined = 0;
  for (int x = panel.x0 + 10; x < panel.x1 - 10; x += 10) {
    for (int y = panel.y0 - 1; y <= panel.y0 + 1; ++y) {
      const Rgb seen = wiring.at(x, y);
      if (seen.g > 100.0f && seen.r < 40.0f && seen.b < 40.0f) {
        ++outlined;
        break;
      }
    }
  }
  EXPECT_EQ(outlined, 0) << "no stand-in's outline";
  // No row shows: where the rows lie looks like the backdrop below them,
  // apart from the logic brick's name and description, which the screen
  // shows for the bin's current brick.
  const Box name = box("HBWiringNameEditBox");
  const Box description = box("HBWiringDescTextBox");
  ASSERT_TRUE(name.found && description.found) << result().describe();
  const auto inBrickFields = [&](int x, int y) {
    for (const Box& f : {name, description}) {
      if (x >= f.x0 - 3 && x < f.x1 + 3 && y >= f.y0 - 3 && y < f.y1 + 3) return true;
    }
    return false;
  };
  Rgb rows;
  int sampled = 0;
  for (int y = row.y0; y < last.y1; ++y) {
    for (int x = row.x0; x < row.x1 + 130; ++x) {
      if (inBrickFields(x, y)) continue;
      const Rgb seen = wiring.at(x, y);
      rows.r += seen.r;
      rows.g += seen.g;
      rows.b += seen.b;
      ++sampled;
    }
  }
  ASSERT_GT(sampled, 0);
  rows.r /= static_cast<float>(sampled);
  rows.g /= static_cast<float>(sampled);
  rows.b /= static_cast<float>(sampled);
  // The backdrop between the last row (and the description beside it) and
  // the bin's top edge.
  const int backdropTop = std::max(last.y1 + 2, description.y1 + 4);
  const int backdropBottom = bin.y0 - 2;
  ASSERT_LT(backdropTop, backdropBottom) << "no backdrop between the rows and the bin";
  const Rgb backdrop = wiring.mean(row.x0 + 100, backdropTop, row.x1 + 130, backdropBottom);
  EXPECT_TRUE(near(rows, backdrop, 3.0f)) << text(rows) << " against " << text(backdrop);
}

TEST_F(ScreensRunTest, LeavingTheWiringScreenClearsThePanelsSelectionOnce) {
  const int before = reportedNumber("clears before ");
  const int after = reportedNumber("clears after ");
  ASSERT_GE(before, 0) << result().describe();
  EXPECT_EQ(after - before, 1);
}

TEST_F(ScreensRunTest, TheComponentScreenShowsThePhysicalBin) {
  const Box bin = box("physHB");
  ASSERT_TRUE(bin.found) << result().describe();
  const ScreenshotPixels& components = shot("components");
  ASSERT_FALSE(components.empty());
  for (const int x : {bin.x0, bin.x1}) {
    EXPECT_TRUE(near(components.at(x, (bin.y0 + bin.y1) / 2), Rgb{0, 128, 0}, 2.0f)) << x;
  }
}

TEST_F(ScreensRunTest, ThePhysicalBinsModelsAreLitByTheConsolesLights) {
  const Box bin = box("physHB");
  ASSERT_TRUE(bin.found) << result().describe();
  const ScreenshotPixels& components = shot("components");
  ASSERT_FALSE(components.empty());
  // The bin's frame is green and its backdrop dark blue: red light inside it
  // comes from the lit models (grey checker, yellow, orange). Unlit by the
  // console's lights they are drawn black; lit from the wrong side, their
  // tops are black. The console's light falls from in front and above.
  const int x0 = bin.x0 + 4, y0 = bin.y0 + 4, x1 = bin.x1 - 4, y1 = bin.y1 - 4;
  const int lit = count(components, x0, y0, x1, y1, [](const Rgb& p) { return p.r > 100; });
  const int black = count(components, x0, y0, x1, y1, [](const Rgb& p) { return std::max({p.r, p.g, p.b}) < 12; });
  EXPECT_GT(lit, 2000) << "lit pixels " << lit;
  EXPECT_LT(black, 100) << "black pixels " << black;
}
