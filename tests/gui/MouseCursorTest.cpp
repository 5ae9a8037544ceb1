/*
 * Tests what the mouse cursor draws: a model, a triangle whose colour shows the drag when the
 * model is missing, or nothing while hidden. The drag state passes from DragHelper, installed as
 * the drag status, to SDLMouse when it updates, and from there to the drawing. All three are
 * shared instances, so the fixture sets them up before each test and undoes the setting and the
 * installation afterwards.
 */
#include "TreeFixture.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "event/SDLMouse.h"
#include "gui/MouseCursor.h"
#include "support/ModelFiles.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

namespace {

using qvtest::TreeTest;

void pointCursorAt(const std::string& model) {
  util::RegistryMap::lookup(MouseCursor::kSettingKey).setString(model);
  // Dropping the instance makes the next getInstance() build a cursor that uses the new setting.
  MouseCursor::resetInstance();
}

struct Cursor : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    event::DragStatus::install(DragHelper::getInstance());
    SDLMouse::getInstance()->clearRelativeMode();
    // The point where expected() puts the triangle's first corner.
    SDLMouse::getInstance()->setPosition(100, 200);
  }
  void TearDown() override {
    pointCursorAt("");
    event::DragStatus::install(nullptr);
    TreeTest::TearDown();
  }
  // The triangle's colour call and corners.
  std::vector<std::string> triangle() const { return gl.callsNamed({"glColor3f", "glVertex3f"}); }
  static std::vector<std::string> expected(float r, float g, float b) {
    return {glCall("glColor3f", r, g, b), glCall("glVertex3f", 100.0f, 200.0f, 0.0f),
            glCall("glVertex3f", 107.0f, 210.0f, 0.0f), glCall("glVertex3f", 110.0f, 207.0f, 0.0f)};
  }
  void drawNow() {
    SDLMouse::getInstance()->update();  // the mouse copies the drag state
    gl.clear();
    MouseCursor::getInstance()->draw();
  }
  // Hands the event straight to the drag helper; the mouse position stays at 100, 200.
  void offer(int32_t type, int x, int y) {
    Event event = mouse(type, x, y);
    DragHelper::getInstance()->handleEvent(event);
  }
};

}  // namespace

TEST_F(Cursor, WithoutTheSettingTheGamesOwnModelIsLoaded) {
  const std::string path = qvtest::makeTempDir("qvcursor") + "/cursor.cob";
  ASSERT_TRUE(qvtest::writeFile(path, qvtest::modelFileBytes("cursor")));
  // The file must be in the tree before the cursor is built, as the model is looked up under the
  // default name.
  AssetTree::getInstance()->insert(MouseCursor::kDefaultModel, new FilesystemFile(path));
  pointCursorAt("");
  const graphics::Structure* model = MouseCursor::getInstance()->getModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getName(), "cursor") << "the group of the game's own model file";
  drawNow();
  EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
  EXPECT_GE(gl.count("glPushMatrix"), 1) << "the structure was drawn at its place";
  EXPECT_EQ(gl.count("glBegin"), 0) << "no triangle";
  EXPECT_EQ(gl.callsNamed({"glTranslatef"}), (std::vector<std::string>{glCall("glTranslatef", 100.0f, 200.0f, 0.0f)}));
  // The top is 0 and the bottom 600, so y grows downwards as mouse pixels do, and the position
  // serves as the translation unchanged.
  EXPECT_EQ(gl.callsNamed({"glOrtho"}),
            (std::vector<std::string>{glCall("glOrtho", 0.0, 800.0, 600.0, 0.0, -50.0, 50.0)}));
}

TEST_F(Cursor, AMissingModelIsReportedAndTheTriangleShowsTheDrag) {
  qvtest::LogCapture log("e");
  pointCursorAt("models/no_such_cursor.cob");
  EXPECT_EQ(MouseCursor::getInstance()->getModel(), nullptr);
  EXPECT_TRUE(log.contains("models/no_such_cursor.cob"));
  drawNow();
  EXPECT_EQ(triangle(), expected(1, 0, 0)) << "at rest";
  offer(EvMouseDownLeft, 100, 200);
  // Moving 20 pixels with the button down begins a drag, but no component has accepted it, so the
  // colour stays that of rest.
  offer(EvMouseMove, 120, 200);
  drawNow();
  EXPECT_EQ(triangle(), expected(1, 0, 0)) << "a drag nobody took";
  DragHelper::getInstance()->startValidDrag("Tile", Event(EvNop));
  drawNow();
  EXPECT_EQ(triangle(), expected(0, 0, 1)) << "a valid drag";
  // The drag is still valid here, so a drop target takes precedence in the choice of colour.
  DragHelper::getInstance()->setCurrentDropTarget("Bin");
  drawNow();
  EXPECT_EQ(triangle(), expected(0, 1, 0)) << "over a drop target";
}

TEST_F(Cursor, AHiddenCursorMakesNoCall) {
  pointCursorAt("models/no_such_cursor.cob");
  // Has to follow pointCursorAt(), which drops the instance. With the model missing, a visible
  // cursor would draw the triangle, so an empty record shows that hiding works.
  MouseCursor::getInstance()->setVisible(false);
  drawNow();
  EXPECT_TRUE(gl.calls().empty());
}
