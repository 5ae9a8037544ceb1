#ifndef QV_TESTS_CONSOLEQV_RUN_SCREENRUN_H
#define QV_TESTS_CONSOLEQV_RUN_SCREENRUN_H

// What the screens' game runs share: the profile they start with, the pixel
// tests they read their screenshots with, and a fixture that skips without
// an X server.
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/GuiMode.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/RadioMenu.h"
#include "support/run/GameRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

namespace screenrun {

using Rgb = qvtest::ScreenshotPixels::Rgb;

// Where the pointer waits while the screen is read: on the frame's right
// edge, clear of the points the checks read.
constexpr int kPointerParkX = 780;
constexpr int kPointerParkY = 320;

// Errors, warnings and information in the log; the world cleared to black.
inline void startProfile(qvtest::GameRun& run) {
  run.profileLine("errorLevel=ewi");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");
}

// Clicks the login screen's name field and types a player's name, a key
// a letter with its character, as a player's keyboard sends them.
inline void typePlayerName(qvtest::GameRun& run, const std::string& name) {
  run.click("NewUserEditField");
  for (const char letter : name) {
    run.pressKey(std::tolower(static_cast<unsigned char>(letter)), letter);
  }
}

inline bool near(const Rgb& pixel, const Rgb& want, float tolerance) {
  return std::fabs(pixel.r - want.r) <= tolerance && std::fabs(pixel.g - want.g) <= tolerance &&
         std::fabs(pixel.b - want.b) <= tolerance;
}

inline std::string text(const Rgb& pixel) {
  return "(" + std::to_string(int(pixel.r)) + ", " + std::to_string(int(pixel.g)) + ", " + std::to_string(int(pixel.b)) +
         ")";
}

// The pixels x0 <= x < x1, y0 <= y < y1 for which the test holds.
inline int count(const qvtest::ScreenshotPixels& shot, int x0, int y0, int x1, int y1,
                 const std::function<bool(const Rgb&)>& test) {
  int found = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) found += test(shot.at(x, y)) ? 1 : 0;
  }
  return found;
}

// A component's box in window pixels, x1 and y1 past the end.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool found = false;
};

// In the game: notes "box <name> x0 y0 x1 y1", the component's box in
// window pixels, or "no component <name>".
inline void noteBox(qvtest::GameRun& run, const std::string& name) {
  ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name);
  if (found == nullptr) {
    run.fact("no component " + name);
    return;
  }
  float x0 = found->getPosition().point().x;
  float y0 = found->getPosition().point().z;
  float x1 = x0 + found->getWidth();
  float y1 = y0 + found->getHeight();
  guiUnitsToPixels(x0, y0);
  guiUnitsToPixels(x1, y1);
  std::ostringstream line;
  line << "box " << name << " " << static_cast<int>(x0) << " " << static_cast<int>(y0) << " " << static_cast<int>(x1)
       << " " << static_cast<int>(y1);
  run.fact(line.str());
}

// In the parent: the box a step noted (the last one of that name).
inline Box boxOf(const qvtest::GameRunResult& result, const std::string& name) {
  Box found;
  for (const std::string& each : result.report) {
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

// A fixture over one shared run: a test reads the run's result and its
// steps' screenshots.
class ScreenRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: the game run needs one (it runs under scripts/with-xvfb)";
  }
  virtual const qvtest::GameRunResult& result() = 0;
  const qvtest::ScreenshotPixels& shot(const std::string& name) {
    const qvtest::ScreenshotPixels& pixels = result().shot(name);
    EXPECT_FALSE(pixels.empty()) << "no screenshot of step " << name << "\n" << result().describe();
    return pixels;
  }
  // The run went through every step and quit without a bad log line.
  void expectCompleteRun(const std::string& lastStep) {
    const qvtest::GameRunResult& run = result();
    EXPECT_TRUE(run.child.exited && run.child.status == 0) << run.describe();
    EXPECT_TRUE(run.reported("step " + lastStep + " done")) << run.describe();
    for (const char* bad : {"CORRUPTED ASSET?", "MISSING ASSET?", "Assert failed", "VM aborted", "loadFromBSLICE"})
      EXPECT_EQ(run.log.find(bad), std::string::npos) << "the log holds \"" << bad << "\"";
  }
};

// The text of a label of the tree, or a marker naming what is missing.
inline std::string labelText(const std::string& name) {
  auto* label = dynamic_cast<Label*>(ComponentTree::getInstance()->findComponent(name));
  return label != nullptr ? label->getText() : "<no label " + name + ">";
}

// A component's box in window pixels; false when it has no area.
inline bool pixelBox(ConsoleComponent& of, int& x0, int& y0, int& x1, int& y1) {
  float gx0 = of.getPosition().point().x;
  float gy0 = of.getPosition().point().z;
  float gx1 = gx0 + of.getWidth();
  float gy1 = gy0 + of.getHeight();
  guiUnitsToPixels(gx0, gy0);
  guiUnitsToPixels(gx1, gy1);
  x0 = static_cast<int>(gx0);
  y0 = static_cast<int>(gy0);
  x1 = static_cast<int>(gx1);
  y1 = static_cast<int>(gy1);
  return x1 > x0 && y1 > y0;
}

// The middle pixel of a list or menu row as the list itself maps pixels to rows
// (the menu is not scrolled: it holds fewer rows than it shows).
inline bool rowPixel(ListBox& menu, int wanted, int& x, int& y) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!pixelBox(menu, x0, y0, x1, y1)) return false;
  x = x0 + 40;
  int first = -1, last = -1;
  for (int py = y0; py < y1; ++py) {
    int row = 0, col = 0;
    menu.cellAt(row, col, x, py);
    if (row == wanted) {
      if (first < 0) first = py;
      last = py;
    }
  }
  if (first < 0) return false;
  y = (first + last) / 2;
  return true;
}

}  // namespace screenrun

#endif
