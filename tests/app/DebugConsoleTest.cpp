/*
 * Feeds values to the debug graph and reads its drawing back as recorded GL calls. The graph keeps
 * thirty slots in a ring and draws one bar for each, oldest on the left, scaled by the mode's full
 * value and clipped to the bar. Mode, values, baseline and height are static in DebugConsole, so
 * the fixture resets them around each test. The last test covers logGLError on the same recorder.
 */
#include "ShellRecordingGL.h"
#include "app/DebugConsole.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Graph : testing::Test {
  void SetUp() override { DebugConsole::reset(); }
  void TearDown() override { DebugConsole::reset(); }

  // The glRecti calls of one drawing: each bar's filled part.
  std::vector<std::string> bars() {
    // Drops earlier calls, so the counts and first calls checked afterwards belong to this drawing
    // alone.
    gl.clear();
    DebugConsole::draw();
    return gl.callsNamed({"glRecti"});
  }
  ShellRecordingGL gl;
};

}  // namespace

TEST_F(Graph, NothingIsDrawnWhileTheGraphIsOff) {
  EXPECT_TRUE(bars().empty());
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(Graph, IntegerBarsFillByTheScaleOldestFirst) {
  DebugConsole::setIntMode(10);
  // 31 values: the first is overwritten, the second is now the oldest.
  for (int32_t value = 0; value < 31; ++value) {
    // Values 1, 2, 3 and 30 stand for half, too much, negative and exactly full; the rest are 0.
    // Value 0 is the one overwritten, so value 1 lands in the leftmost bar.
    const int32_t shown = value == 1 ? 5 : (value == 2 ? 25 : (value == 3 ? -4 : (value == 30 ? 10 : 0)));
    DebugConsole::addValue(&shown);
  }
  const std::vector<std::string> drawn = bars();
  ASSERT_EQ(drawn.size(), 30u);
  // 20 height units of 4.8 pixels: a full bar is 96 pixels high.
  EXPECT_EQ(drawn[0], glCall("glRecti", 20, 0, 30, 48)) << "5 of 10 fills half";
  EXPECT_EQ(drawn[1], glCall("glRecti", 40, 0, 50, 96)) << "25 of 10 fills the bar";
  EXPECT_EQ(drawn[2], glCall("glRecti", 60, 0, 70, 0)) << "a negative value shows an empty bar";
  EXPECT_EQ(drawn[29], glCall("glRecti", 600, 0, 610, 96)) << "the newest value on the right";
  EXPECT_EQ(gl.count("glOrtho"), 1);
  EXPECT_EQ(gl.callsNamed({"glOrtho"})[0], glCall("glOrtho", 0.0, 639.0, 0.0, 479.0, 10.0, -10.0));
  // Pushes and pops must match, or the drawing would leave the caller's matrix stacks changed.
  EXPECT_EQ(gl.count("glPushMatrix"), 2);
  EXPECT_EQ(gl.count("glPopMatrix"), 2);
  EXPECT_EQ(gl.count("glBegin"), 30);
  EXPECT_EQ(gl.callsNamed({"glColor3ub"})[0], glCall("glColor3ub", 0, 255, 0));
}

TEST_F(Graph, TheBarsStandOnTheBaseline) {
  DebugConsole::setIntMode(10);
  const int32_t value = 5;
  DebugConsole::addValue(&value);
  DebugConsole::setBaseline(24);
  // A single value is the newest and so takes the last bar. Its 48 pixels start at the baseline:
  // 24 + 48 = 72.
  EXPECT_EQ(bars()[29], glCall("glRecti", 600, 24, 610, 72));
  EXPECT_EQ(gl.callsNamed({"glVertex2i"})[0], glCall("glVertex2i", 20, 24));
  DebugConsole::setBaseline(-5);
  EXPECT_EQ(DebugConsole::getBaseline(), 0);
}

TEST_F(Graph, FloatBarsAndTheLimitsOfScaleAndHeight) {
  DebugConsole::setFloatMode(0.25f);  // raised to 1
  DebugConsole::setHeight(100.0f);    // cut to 95: 456 pixels
  DebugConsole::setColor(255, 0, 0);
  const float values[] = {0.5f, NAN, 3.0f};
  for (float value : values) DebugConsole::addValue(&value);
  const std::vector<std::string> drawn = bars();
  // With the scale at 1, 0.5 fills half of 456 pixels, which is 228, and 3.0 is clipped to the
  // full 456.
  EXPECT_EQ(drawn[27], glCall("glRecti", 560, 0, 570, 228));
  EXPECT_EQ(drawn[28], glCall("glRecti", 580, 0, 590, 0)) << "not a number shows empty";
  EXPECT_EQ(drawn[29], glCall("glRecti", 600, 0, 610, 456));
  EXPECT_EQ(gl.callsNamed({"glColor3ub"})[0], glCall("glColor3ub", 255, 0, 0));
  DebugConsole::setHeight(1.0f);
  EXPECT_EQ(DebugConsole::getHeight(), 5.0f);
}

TEST_F(Graph, AMissingValueIsReportedAndStoresNothingButTheSlotMovesInEveryMode) {
  qvtest::AssertRecorder asserts;
  DebugConsole::addValue(nullptr);
  EXPECT_TRUE(asserts.fired("val"));
  // The null value returns before the slot moves, unlike the value given while the graph is off.
  EXPECT_EQ(DebugConsole::getWriteIndex(), 0);
  const int32_t value = 7;
  DebugConsole::addValue(&value);  // off: nothing stored, the slot moves on
  EXPECT_EQ(DebugConsole::getWriteIndex(), 1);
}

TEST_F(Graph, LogGLErrorReportsTheQueuedCode) {
  qvtest::LogCapture log("e");
  logGLError();
  EXPECT_EQ(log.text(), "");
  gl.queueError(GL_INVALID_OPERATION);
  logGLError();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"logGLError(): OpenGL Error State was: 1282"}));
}
