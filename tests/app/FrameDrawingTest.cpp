/*
 * Checks what a drawn frame sends to OpenGL and the window, and how the error check, the window
 * reshape and the setgamma command behave around it. The fixture's `gl` records each call as text
 * and hands out queued errors, while `display` counts swaps and holds the size and gamma. A test
 * sets up those two, runs one function of the application and compares the recorded calls, the
 * captured log or the command's reply. The calls are compared in order, so moving a check point or
 * a matrix call in the drawing code changes the expected lists here.
 */
#include "DrawingFixture.h"
#include "app/FrameDrawing.h"
#include "app/GLErrors.h"
#include "graphics/GLCalls.h"
#include "consoleqv/Console.h"
#include "support/AssertHooks.h"
#include "gui/ComponentTree.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using FrameDrawing = DrawingTest;

// The recorder's text for one error query. In an expected list it marks a place where the frame
// checks for errors, whatever the answer was.
const std::string kNoError = "glGetError()";

// Hands the words straight to the command, so no console line is split. The command's own name has
// to be the first word.
std::string setGamma(const ConsoleCommand::Words& words) {
  return ConsoleCommand::find("setgamma")->executeArgs(words);
}

// Reads the setting back as text, which lets the tests see how a number was written and tell an
// empty setting from a stored one.
std::string storedGamma() { return util::RegistryMap::lookup("user/rodevedod/world/gamma").getString(); }

}  // namespace

TEST_F(FrameDrawing, WithoutADrawerEveryFrameIsReportedNothingIsSwappedAndTheClockStillTicks) {
  qvtest::LogCapture log("e");
  // The clock is shared by the whole process, so only the difference from this starting count
  // means anything.
  const int32_t framesBefore = SlowableClock::getInstance()->getGraphicsFrames();
  DrawFrame();
  DrawFrame();
  const std::string message = "DrawFrame: NULL FrameDrawer found!  Cannot render this frame...";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{message, message}));
  EXPECT_EQ(display.swaps, 0);
  EXPECT_TRUE(gl.calls().empty());
  EXPECT_EQ(SlowableClock::getInstance()->getGraphicsFrames(), framesBefore + 2);
}

TEST_F(FrameDrawing, AConsoleFrameIsDrawnCheckedThenSwapped) {
  registerDebugFlags();
  GameState::setMode(GameState::kInConsole);
  // The frame alone, without the console's screen in the tree (there are
  // no layouts here, which the console reports).
  {
    // Takes the console's reports about its layouts within this block only, before the recorded
    // frame begins.
    qvtest::AssertRecorder noLayouts;
    Console::getInstance();
  }
  ComponentTree::resetInstance();
  // Drops whatever the set-up recorded, so that the frame's first call is the first entry of the
  // list.
  gl.clear();
  DrawFrame();
  const std::vector<std::string> before = {
      kNoError,  // drawer start
      glCall("glMatrixMode", GL_PROJECTION), "glLoadIdentity()", glCall("glMatrixMode", GL_MODELVIEW),
      "glLoadIdentity()", glCall("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
      kNoError,  // before the camera
      glCall("glMatrixMode", GL_PROJECTION), "glMultMatrixf(ptr)", glCall("glMatrixMode", GL_MODELVIEW),
      kNoError,  // after the camera
      kNoError, kNoError, kNoError, kNoError,  // the console's model, tree, drag cursor and debug tree
      kNoError};  // after the console
  // The buffers are swapped between two error checks, and nothing is sent to GL after the second.
  const std::vector<std::string> after = {
      glCall("glDisableClientState", GL_COLOR_ARRAY), kNoError,  // the end of the text flush
      kNoError,                                                   // after the queued text
      kNoError, "swap", kNoError};
  const std::vector<std::string>& calls = gl.calls();
  // Keeps the iterator arithmetic below inside the list and the two compared ranges apart. At
  // least one call must lie between them, which is the one read at before.size().
  ASSERT_GT(calls.size(), before.size() + after.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + before.size()), before);
  EXPECT_EQ(std::vector<std::string>(calls.end() - after.size(), calls.end()), after);
  // Between them the text flush, in window pixels.
  EXPECT_EQ(calls[before.size()], glCall("glEnable", GL_BLEND));
  EXPECT_EQ(gl.count("glOrtho"), 1);
  // The bottom edge is 600 and the top edge 0, so y grows downwards from the upper left corner, as
  // window pixels do.
  EXPECT_NE(std::find(calls.begin(), calls.end(), glCall("glOrtho", 0.0, 800.0, 600.0, 0.0, -1.0, 1.0)), calls.end());
}

TEST_F(FrameDrawing, OneCheckReportsOneQueuedErrorAndOnlyWhileErrorsAreLogged) {
  // The two errors differ so that the texts below show the order: the first check takes the
  // invalid enum and leaves the overflow for the second.
  gl.queueError(GL_INVALID_ENUM);
  gl.queueError(GL_STACK_OVERFLOW);
  {
    qvtest::LogCapture log("e");
    printGLErrors("draw line 129");
    EXPECT_EQ(log.text(),
              "draw line 129 called printGLErrors().  See error below.\n"
              "OpenGL Error State was: Invalid GLenum passed to OpenGL\n");
    log.clear();
    printGLErrors("GameFrameDrawer line 23");
    EXPECT_EQ(log.text(),
              "GameFrameDrawer line 23 called printGLErrors().  See error below.\n"
              "OpenGL Error State was: OpenGL stack overflow (most likely a matrix stack)\n");
  }
  gl.queueError(GL_OUT_OF_MEMORY);
  gl.queueError(GL_INVALID_VALUE);
  {
    qvtest::LogCapture quiet("w");
    printGLErrors("draw line 131");
    EXPECT_EQ(quiet.text(), "");
  }
  // The quiet check still took its error from the queue.
  qvtest::LogCapture log("e");
  printGLErrors("draw line 131");
  EXPECT_TRUE(log.contains("Invalid value (numeric argument) passed to OpenGL"));
  // Two checks in the first block, the quiet one and the last one: four checks, one query each.
  EXPECT_EQ(gl.count("glGetError"), 4);
}

// With GL error checking off no check point asks GL: the error stays queued
// for a check once checking is on again.
TEST_F(FrameDrawing, WithErrorCheckingOffNoCheckAsksGL) {
  gl.queueError(GL_INVALID_ENUM);
  graphics::setGLErrorChecking(false);
  {
    qvtest::LogCapture log("e");
    printGLErrors("draw line 129");
    // With checking off the pass counts as free of errors, although one is still queued.
    EXPECT_TRUE(graphics::checkGLErrors("the opaque pass"));
    EXPECT_EQ(log.text(), "");
  }
  EXPECT_EQ(gl.count("glGetError"), 0);
  graphics::setGLErrorChecking(true);
  qvtest::LogCapture log("e");
  printGLErrors("draw line 131");
  EXPECT_TRUE(log.contains("Invalid GLenum passed to OpenGL"));
}

TEST(GLErrorNames, EveryCodeHasItsTextAndOthersAreUnknown) {
  const std::pair<unsigned, const char*> cases[] = {
      {0, "No OpenGL errors"},
      {0x500, "Invalid GLenum passed to OpenGL"},
      {0x501, "Invalid value (numeric argument) passed to OpenGL"},
      {0x502, "Invalid OpenGL operation executed"},
      {0x503, "OpenGL stack overflow (most likely a matrix stack)"},
      {0x504, "OpenGL stack underflow (most likely a matrix stack)"},
      {0x505, "OpenGL is out of memory.  This is rare and probably a sign of something very bad"},
      {0x506, "Unknown OpenGL error"},
  };
  for (const auto& c : cases) EXPECT_EQ(glErrorName(c.first), c.second) << c.first;
}

TEST_F(FrameDrawing, ReshapeReportsAnotherSizeAndSetsViewportAndAspect) {
  // The requested size that Reshape compares with the one it is given.
  display.setSize(800, 600, 16);
  qvtest::LogCapture log("e");
  Reshape(1024, 512);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Reshape: Windows reports resolution = (1024,512); doesn't "
                                                    "match requested resolution = (800,600)"}));
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glViewport", 0, 0, 1024, 512)}));
  // 1024 / 512 = 2.
  EXPECT_FLOAT_EQ(World::getInstance()->getCamera().getAspectRatio(), 2.0f);
  log.clear();
  Reshape(800, 600);
  EXPECT_EQ(log.text(), "");
  // A window folded to no height leaves the aspect ratio as it was.
  Reshape(800, 0);
  // 800 / 0 has no usable result, so the 800 / 600 set by the call before must still stand.
  EXPECT_FLOAT_EQ(World::getInstance()->getCamera().getAspectRatio(), 800.0f / 600.0f);
}

TEST_F(FrameDrawing, SetGammaTakesValuesUpToTwoAndStepsWithPlusAndMinus) {
  const std::string usageAtOne = "SetGamma [newGamma between 0 and 2.0]: Sets the display gamma, currently 1.\n";
  struct Case {
    float gammaBefore;
    ConsoleCommand::Words words;
    std::string reply;
    float gammaAfter;
    std::string stored;
  };
  // The upper limit 2 is accepted and 0 is not. The reply repeats the typed word, while the
  // registry gets the number, hence "1.50" against "1.5". A step is 0.1, so "-" from 0.05 would
  // give -0.05, which is out of range and answered with the usage.
  const Case cases[] = {
      {1.0f, {"setgamma", "2"}, "Gamma set to 2", 2.0f, "2"},
      {1.0f, {"setgamma", "1.50"}, "Gamma set to 1.50", 1.5f, "1.5"},
      {1.0f, {"setgamma", "+"}, "Gamma set to +", 1.1f, "1.1"},
      {1.0f, {"setgamma", "-"}, "Gamma set to -", 0.9f, "0.9"},
      {1.0f, {"setgamma", "2.01"}, usageAtOne, 1.0f, ""},
      {1.0f, {"setgamma", "0"}, usageAtOne, 1.0f, ""},
      {1.0f, {"setgamma", "bright"}, usageAtOne, 1.0f, ""},
      {1.0f, {"setgamma"}, usageAtOne, 1.0f, ""},
      {1.0f, {"setgamma", "1.2", "more"}, usageAtOne, 1.0f, ""},
      {0.05f, {"setgamma", "-"}, "SetGamma [newGamma between 0 and 2.0]: Sets the display gamma, currently 0.05.\n",
       0.05f, ""},
  };
  for (const Case& c : cases) {
    // Emptied before each case, so that an empty value afterwards proves a rejected word stored
    // nothing.
    util::RegistryMap::lookup("user/rodevedod/world/gamma").setString("");
    display.gamma = c.gammaBefore;
    EXPECT_EQ(setGamma(c.words), c.reply) << c.words.back();
    EXPECT_NEAR(display.gamma, c.gammaAfter, 1e-6) << c.words.back();
    EXPECT_EQ(storedGamma(), c.stored) << c.words.back();
  }
}

TEST_F(FrameDrawing, AGammaTheDisplayRefusesIsAnsweredAsAFailureAndNotStored) {
  util::RegistryMap::lookup("user/rodevedod/world/gamma").setString("1.2");
  display.refuseGamma = true;
  const std::string reply = setGamma({"setgamma", "1.7"});
  EXPECT_EQ(reply.find("Gamma set"), std::string::npos);
  EXPECT_NE(reply.find("refused"), std::string::npos);
  // The value from before the refusal stays, so the registry never names a gamma the display did
  // not take.
  EXPECT_EQ(storedGamma(), "1.2");
}
