// The console's frame: GL errors are checked after each drawing step, and
// the cursor of a drag is drawn by the drawer vehicle construction sets
// only while the GUI drags.
#include "consoleqv/Console.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/EngineHost.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "support/AssertHooks.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sChecks;

// The shell as the GUI's default window, noting every GL error check.
class CheckingHost : public graphics::EngineHost {
public:
  int getWindowWidth() const override { return 800; }
  int getWindowHeight() const override { return 600; }
  void printGLErrors(const std::string& location) override { sChecks.push_back(location); }
  void logMessage(const std::string&) override {}
  void* getProcAddress(const char*) override { return nullptr; }
};

int sCursors = 0;

void drawCursor() {
  ++sCursors;
  RecordingGL::current().note("drag cursor");
}

// The drawer set for its lifetime, counting from 0.
struct DrawingConstruction {
  DrawingConstruction() { sCursors = 0; }
  ~DrawingConstruction() { Console::setDragCursorDrawer(mSaved); }
  Console::DragCursorDrawer mSaved = Console::setDragCursorDrawer(&drawCursor);
};

// A left press moved far enough to drag, made valid by its initiator.
void startDrag() {
  DragHelper* drag = DragHelper::getInstance();
  Event press(EvMouseDownLeft);
  press.x = 10;
  press.y = 10;
  drag->handleEvent(press);
  Event move(EvMouseMove);
  move.x = 60;
  move.y = 60;
  move.i = 1;
  drag->handleEvent(move);
  drag->startValidDrag("Brick", Event());
}

class ConsoleDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    DragHelper::getInstance()->reset();
    mSavedHost = graphics::EngineHost::install(&mHost);
    mSavedDrawer = Console::setDragCursorDrawer(nullptr);
    sChecks.clear();
    qvtest::AssertRecorder noLayouts;  // the test's folder has none
    console = Console::getInstance();
  }
  void TearDown() override {
    Console::destroyInstance();
    DragHelper::getInstance()->reset();
    graphics::EngineHost::install(mSavedHost);
    Console::setDragCursorDrawer(mSavedDrawer);
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }

  RecordingGL gl;
  CheckingHost mHost;
  graphics::EngineHost* mSavedHost = nullptr;
  Console::DragCursorDrawer mSavedDrawer = nullptr;
  Console* console = nullptr;
};

}  // namespace

TEST_F(ConsoleDrawTest, EveryDrawingStepIsFollowedByItsOwnGLErrorCheck) {
  console->draw();
  ASSERT_EQ(sChecks.size(), 4u);
  for (size_t i = 0; i < sChecks.size(); ++i) {
    EXPECT_EQ(sChecks[i].rfind("Console line ", 0), 0u) << sChecks[i];
    if (i > 0) {
      EXPECT_NE(sChecks[i], sChecks[i - 1]);
    }
  }
}

TEST_F(ConsoleDrawTest, TheDragCursorIsConstructionsAndDrawnOnlyWhileTheGuiDrags) {
  console->draw();  // no drawer set: nothing, also while dragging
  startDrag();
  console->draw();
  DrawingConstruction construction;
  DragHelper::getInstance()->reset();
  console->draw();
  EXPECT_EQ(sCursors, 0);
  startDrag();
  gl.clear();
  console->draw();
  EXPECT_EQ(sCursors, 1);
  // In GUI mode: between the flat projection and its end.
  const std::vector<std::string>& calls = gl.calls();
  const auto cursor = std::find(calls.begin(), calls.end(), "drag cursor");
  ASSERT_NE(cursor, calls.end());
  EXPECT_NE(std::find_if(calls.begin(), cursor, [](const std::string& c) { return c.rfind("glOrtho(", 0) == 0; }), cursor);
  EXPECT_NE(std::find(cursor, calls.end(), "glPopMatrix()"), calls.end());
}
