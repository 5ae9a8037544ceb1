// The console's frame draws the dragged item while a drag lasts, through the
// drag-cursor drawer construction sets.
#include "ConstructionFixture.h"

#include "consoleqv/Console.h"
#include "construction/ConstructionInstall.h"
#include "support/AssertHooks.h"

namespace {

// Leaves one "dragged" entry in the GL recording per draw, so that a drag-cursor draw can be told
// from everything else in the frame.
class MarkingFunctor : public DrawCursorFunctor {
public:
  void draw(float, float) override { RecordingGL::current().note("dragged"); }
};

struct DragCursorStepTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    ComponentTree::resetInstance();
    // The call hands back the previous drawer, kept for TearDown. Clearing it first means that a
    // drawer found afterwards was set by install().
    savedDrawer = Console::setDragCursorDrawer(nullptr);
    construction::install();
    {
      qvtest::AssertRecorder noLayouts;
      console = Console::getInstance();
    }
    console->setOpenFraction(1.0f);
  }
  void TearDown() override {
    // Cursor and helper are singletons, so the functor and the drag would otherwise outlive the
    // test.
    DragCursor::getInstance()->clear();
    DragHelper::getInstance()->reset();
    Console::destroyInstance();
    Console::setDragCursorDrawer(savedDrawer);
    ComponentTree::resetInstance();
    GuiTest::TearDown();
  }
  std::vector<std::string> marks() const {
    std::vector<std::string> found;
    for (const std::string& call : gl.calls()) {
      if (call == "dragged") found.push_back(call);
    }
    return found;
  }
  Console::DragCursorDrawer savedDrawer = nullptr;
  Console* console = nullptr;
};

TEST_F(DragCursorStepTest, TheDraggedItemIsDrawnOnlyWhileDragging) {
  DragCursor::getInstance()->setFunctor(RCPtr<DrawCursorFunctor>(new MarkingFunctor));
  // A functor is set but no drag runs yet, so this frame shows that holding a functor is not
  // enough.
  gl.clear();
  {
    qvtest::AssertRecorder modelless;
    console->draw();
  }
  EXPECT_TRUE(marks().empty());
  Event press(EvMouseDownLeft, "", "", 100, 100);
  DragHelper::getInstance()->handleEvent(press);
  // The move goes 30 pixels right of the press, past the drag threshold, before startValidDrag()
  // names the initiator.
  Event move(EvMouseMove, "", "", 130, 100);
  DragHelper::getInstance()->handleEvent(move);
  DragHelper::getInstance()->startValidDrag("marking", Event(EvNop));
  gl.clear();
  {
    qvtest::AssertRecorder modelless;
    console->draw();
  }
  EXPECT_EQ(marks(), std::vector<std::string>{"dragged"});
  // Without the drawer set, nothing.
  Console::setDragCursorDrawer(nullptr);
  gl.clear();
  // Functor and drag are both still in place, so only the missing drawer keeps the marks empty.
  console->drawDragCursor();
  EXPECT_TRUE(marks().empty());
}

}  // namespace
