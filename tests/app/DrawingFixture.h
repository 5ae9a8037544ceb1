#ifndef QV_TESTS_APP_DRAWINGFIXTURE_H
#define QV_TESTS_APP_DRAWINGFIXTURE_H

#include "FakeDisplay.h"
#include "ShellRecordingGL.h"
#include "app/FrameDrawing.h"
#include "app/GameState.h"
#include "app/GameWorldHost.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "support/ConfigScope.h"

#include <gtest/gtest.h>

// A display whose buffer swaps go into the GL call list as "swap", and
// whose gamma the display may refuse.
class RecordingDisplay : public FakeDisplay {
public:
  void swapBuffers() override {
    FakeDisplay::swapBuffers();
    RecordingGL::current().note("swap");
  }
  float getGamma() const override { return gamma; }
  bool setGamma(float value) override {
    if (refuseGamma) return false;
    gamma = value;
    return true;
  }
  float gamma = 1.0f;
  bool refuseGamma = false;
};

// Drawing tests: a recording GL library, a display without a window, the
// start-up flags, the shell's engine host and the game's world host
// entered, and the game state as the program starts.
struct DrawingTest : testing::Test {
  void SetUp() override {
    GameState::reset();
    GameState::setFrameDrawerMaker(&makeFrameDrawer);
    registerDebugFlags();
    ShellEngineHost::install();
    GameWorldHost::installForGame();
  }
  void TearDown() override { GameState::reset(); }

  qvtest::ConfigScope config;
  ShellRecordingGL gl;
  RecordingDisplay display;
};

#endif
