// The model viewer as the player starts it ("quintaver -- --view MODEL"):
// its Q key shows the debug HUD's frame rate over the model and hides it
// again.
#include "ScreenRun.h"
#include "util/NamedValueTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

bool white(const Rgb& pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }

const qvtest::GameRunResult& viewerRun() {
  static GameRun run("viewer_hud");
  static bool scripted = false;
  if (!scripted) {
    scripted = true;
    run.arguments({"--view", "models/vehicles/hoverl.cob"});
    run.profileLine("mouse=0");
    run.step("viewer", nullptr, [](GameRun& r) { return r.passesInStep() > 10; });
    // More than half a second of frames: the frame rate's first measure.
    run.step("q_pressed", [](GameRun& r) { r.pressKey(SDLK_q, 'q'); },
             [](GameRun& r) { return r.inputDone() && namedFlags().get("drawDebugHUD"); });
    run.step("hud_on", nullptr, [](GameRun& r) { return r.passesInStep() > 14; });
    run.step("hud_off", [](GameRun& r) { r.pressKey(SDLK_q, 'q'); },
             [](GameRun& r) { return r.inputDone() && !namedFlags().get("drawDebugHUD") && r.passesInStep() > 2; });
  }
  return run.run();
}

class ViewerHudRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return viewerRun(); }
};

}  // namespace

TEST_F(ViewerHudRunTest, QShowsTheFrameRateAtTheTopRightAndQAgainHidesIt) {
  expectCompleteRun("hud_off");
  const ScreenshotPixels& before = shot("viewer");
  const ScreenshotPixels& hud = shot("hud_on");
  const ScreenshotPixels& off = shot("hud_off");
  if (before.empty() || hud.empty() || off.empty()) return;
  EXPECT_EQ(count(before, 640, 0, 800, 17, white), 0);
  EXPECT_GT(count(hud, 640, 0, 800, 17, white), 20);
  EXPECT_EQ(count(off, 640, 0, 800, 17, white), 0);
}
