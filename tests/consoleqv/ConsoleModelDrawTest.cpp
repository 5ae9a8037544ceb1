// The console's frame model on the recording GL table: the world camera's
// projection over an identity view, the model placed in front of the viewer
// in its own pushed modelview, lit by its own light room, and drawn in every
// console frame whether the console is open or closed.
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleModel.h"
#include "consoleqv/ConsoleToggler.h"
#include "app/StartupValues.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "gui/ComponentTree.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/ModelFiles.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"
#include "support/TestHome.h"
#include "util/Matrix4.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The frame's file for this process, read into the model under the model's
// own name, as start-up loads it.
void loadFrameModel() {
  const std::string path = qvtest::makeTempDir("qvconsolemodel") + "/frame.cob";
  ASSERT_TRUE(qvtest::writeFile(path, qvtest::modelFileBytes("bezel", "console-model-test.tga")));
  ASSERT_TRUE(AssetTree::getInstance()->insert("models/console-model-test.cob", new FilesystemFile(path)));
  qvtest::fileTargaOfColour("textures/console-model-test.tga", 4, 4, {90, 40, 30});
  graphics::Structure frame;
  ASSERT_TRUE(Parser::load("models/console-model-test.cob", frame, nullptr));
  Parser::addTestModel(ConsoleModel::kModelFile, frame);
  ConsoleModel::getInstance()->load();
  ASSERT_TRUE(ConsoleModel::getInstance()->isLoaded());
}

// Whether a recorded matrix is the frame's: the model's forward (x) to the
// right, its up (z) up, its origin at the frame's place (the camera matrix
// and the view are the identity).
bool isFramePlacement(const std::array<float, 16>& m) {
  const float expected[16] = {1, 0, 0, 0,  // model x: the viewer's right
                              0, 0, -1, 0,  // model y: away from the viewer
                              0, 1, 0, 0,  // model z: up
                              ConsoleModel::kSide, ConsoleModel::kUp, ConsoleModel::kForward, 1};
  for (int i = 0; i < 16; ++i) {
    if (std::abs(m[i] - expected[i]) > 1e-5f) return false;
  }
  return true;
}

int framePlacements(const RecordingGL& gl) {
  int placed = 0;
  for (const RecordingGL::Matrix& matrix : gl.matrices()) {
    if (matrix.call == "glLoadMatrixf" && isFramePlacement(matrix.m)) ++placed;
  }
  return placed;
}

class ConsoleModelDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    {
      qvtest::AssertRecorder noLayouts;  // the test's folder has none
      console = Console::getInstance();
    }
    loadFrameModel();
    // A world camera unlike any default, so that its projection is told apart.
    saved = World::getInstance()->getCamera();
    Camera& camera = World::getInstance()->getCamera();
    camera.setFovY(40.0f);
    camera.setAspectRatio(1.6f);
    camera.setNearClip(0.5f);
    camera.setFarClip(250.0f);
    setCameraMatrix(math::Matrix4());
    gl.clear();
  }
  void TearDown() override {
    World::getInstance()->getCamera() = saved;
    Parser::clearTestModels();
    {
      qvtest::LogCapture quiet("");
      ConsoleModel::getInstance()->load();  // back to no model, as the other tests expect
    }
    Console::destroyInstance();
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }

  RecordingGL gl;
  Console* console = nullptr;
  Camera saved;
};

}  // namespace

TEST_F(ConsoleModelDrawTest, TheFrameIsDrawnWithTheWorldCamerasProjectionInFrontOfAnIdentityView) {
  // What the world camera applies at the console's own field of view
  // (a scenario's wider camera must not re-frame the console), recorded apart.
  Camera framing = World::getInstance()->getCamera();
  framing.setFovY(ConsoleModel::kFovY);
  framing.applyPerspective();
  ASSERT_EQ(gl.matrices().size(), 1u);
  const std::array<float, 16> projection = gl.matrices()[0].m;
  setMatrixMode(GL_MODELVIEW);
  // A view and a light room left behind by an earlier drawer.
  const float turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  setViewMatrix(turned, 3.0f, -2.0f, 7.0f);
  LightManager::setCurrentRoom(4);
  gl.clear();

  ConsoleModel::getInstance()->draw();

  const std::vector<std::string> steps =
      gl.callsNamed({"glMatrixMode", "glLoadIdentity", "glMultMatrixf", "glLoadMatrixf", "glPushMatrix", "glPopMatrix"});
  ASSERT_GE(steps.size(), 7u);
  // The projection starts from the identity, then takes the camera's.
  EXPECT_EQ(steps[0], glCall("glMatrixMode", GL_PROJECTION));
  EXPECT_EQ(steps[1], "glLoadIdentity()");
  EXPECT_EQ(steps[2], "glMultMatrixf(ptr)");
  ASSERT_FALSE(gl.matrices().empty());
  EXPECT_EQ(gl.matrices()[0].call, "glMultMatrixf");
  EXPECT_EQ(gl.matrices()[0].m, projection);
  // Then the model-view, pushed before the model and popped after it, as
  // often as it was pushed, and only in model-view mode.
  EXPECT_EQ(steps[3], glCall("glMatrixMode", GL_MODELVIEW));
  EXPECT_EQ(steps[4], "glPushMatrix()");
  EXPECT_EQ(steps[5], "glLoadIdentity()");
  EXPECT_EQ(steps.back(), "glPopMatrix()");
  int depth = 0;
  GLenum mode = GL_PROJECTION;
  for (size_t i = 3; i < steps.size(); ++i) {
    if (steps[i].rfind("glMatrixMode(", 0) == 0) mode = static_cast<GLenum>(std::stoi(steps[i].substr(13)));
    if (steps[i] == "glPushMatrix()" || steps[i] == "glPopMatrix()") {
      EXPECT_EQ(mode, static_cast<GLenum>(GL_MODELVIEW)) << i << ": " << steps[i];
      depth += steps[i] == "glPushMatrix()" ? 1 : -1;
      EXPECT_GE(depth, 0) << i;
    }
  }
  EXPECT_EQ(depth, 0);
  // The view is the identity: the frame stands in view coordinates.
  EXPECT_TRUE(getViewMatrix() == math::Matrix4()) << "the view matrix is not the identity";
  // The model sits at its place, facing the viewer, and its mesh is drawn
  // under that matrix.
  EXPECT_EQ(framePlacements(gl), 1);
  const std::vector<std::string>& calls = gl.calls();
  size_t placedAt = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == "glLoadMatrixf(ptr)") placedAt = i;
  }
  size_t drawnAt = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].rfind("glDraw", 0) == 0) drawnAt = i;
  }
  EXPECT_FALSE(gl.draws().empty());
  EXPECT_LT(placedAt, drawnAt);
  // Its own lights, room -1, are the current ones.
  EXPECT_EQ(LightManager::getCurrentRoom(), -1);
}

TEST_F(ConsoleModelDrawTest, TheFrameIsDrawnInEveryConsoleFrameOpenOrClosed) {
  qvtest::LogCapture quiet("");
  ASSERT_FALSE(console->getToggler().isOpen());
  for (int frame = 1; frame <= 3; ++frame) {
    console->draw();
    EXPECT_EQ(framePlacements(gl), frame) << "closed, frame " << frame;
  }
  gl.clear();
  Event open(EvOpenConsole);
  EventDispatcher::processSingleEvent(&open);
  for (int frame = 1; frame <= 3; ++frame) {
    console->draw();
    EXPECT_EQ(framePlacements(gl), frame) << "opening, frame " << frame;
  }
  EXPECT_TRUE(console->getToggler().isOpen());
}
