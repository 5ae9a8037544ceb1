#include "DrawingFixture.h"
#include "app/ConsoleFrameDrawer.h"
#include "app/Countdown.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "gui/vcButton.h"
#include "app/GameFrameDrawer.h"
#include "app/ViewerFrameDrawer.h"
#include "consoleqv/Console.h"
#include "support/AssertHooks.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/GLState.h"
#include "graphics/Model.h"
#include "graphics/CameraRailer.h"
#include "graphics/DebugDrawing.h"
#include "graphics/LightManager.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/TestClock.h"
#include "ShellFixture.h"
#include "event/SDLMouse.h"
#include "gui/ComponentTree.h"
#include "support/ModelFiles.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "util/Angles.h"
#include "world/DrawBoundingBoxesFunctor.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A sky box that loads: its model is a game file of its own. The asset
// tree keeps its files for the process, so each call files a new name.
void setSkybox() {
  static int made = 0;
  const std::string name = "models/drawers-sky" + std::to_string(++made) + ".cob";
  const std::string path = qvtest::makeTempDir("qvsky") + "/sky.cob";
  ASSERT_TRUE(qvtest::writeFile(path, qvtest::modelFileBytes("sky", "")));
  ASSERT_TRUE(AssetTree::getInstance()->insert(name, new FilesystemFile(path)));
  GameState::setSkybox(name);
  ASSERT_TRUE(GameState::hasSkybox());
}

struct FrameDrawers : DrawingTest {
  // The countdown's button, which the game drawer's countdown step finds.
  void SetUp() override {
    DrawingTest::SetUp();
    Countdown::getInstance()->reset();
    ComponentTree::resetInstance();
    qvtest::buildLayout(Countdown::kLayoutName, qvtest::countdownButton(Countdown::kButtonName));
    EventDispatcher::reset();
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    SDLMouse::getInstance()->clearRelativeMode();
    Countdown::getInstance()->reset();
    ObjectPool::cleanup();
    LightManager::enableVertexLighting();
    DrawingTest::TearDown();
  }
  // The calls other than the error checks and the lines of the debug boxes.
  std::vector<std::string> drawingCalls() const {
    const std::string noTexture = glCall("glDisable", GL_TEXTURE_2D);
    const std::string noLighting = glCall("glDisable", GL_LIGHTING);
    std::vector<std::string> picked;
    for (const std::string& call : gl.calls()) {
      if (call == "glGetError()" || call == noTexture || call == noLighting) continue;
      if (call.rfind("glColor4ub", 0) == 0 || call.rfind("glBegin", 0) == 0 || call.rfind("glVertex3f", 0) == 0 ||
          call == "glEnd()") {
        continue;
      }
      picked.push_back(call);
    }
    return picked;
  }
};

const std::string kEnableCull = glCall("glEnable", GL_CULL_FACE);
const std::string kEnableDepth = glCall("glEnable", GL_DEPTH_TEST);
const std::string kDisableDepth = glCall("glDisable", GL_DEPTH_TEST);
const std::string kDepthWrites = glCall("glDepthMask", GL_TRUE);
const std::string kNoDepthWrites = glCall("glDepthMask", GL_FALSE);
const std::string kEnableTexture = glCall("glEnable", GL_TEXTURE_2D);
const std::string kEnableBlend = glCall("glEnable", GL_BLEND);
const std::string kDisableBlend = glCall("glDisable", GL_BLEND);
const std::string kBlendFunc = "glBlendFunc(" + std::to_string(GL_SRC_ALPHA) + "," + std::to_string(GL_ONE_MINUS_SRC_ALPHA) + ")";
const std::string kClearAll = glCall("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
const std::string kClearDepth = glCall("glClear", GL_DEPTH_BUFFER_BIT);
const std::string kProjection = glCall("glMatrixMode", GL_PROJECTION);
const std::string kModelview = glCall("glMatrixMode", GL_MODELVIEW);
const std::string kIdentity = "glLoadIdentity()";
// The world camera's projection.
const std::string kPerspective = "glMultMatrixf(ptr)";
const std::string kDepthBits = "glGetIntegerv(" + std::to_string(GL_DEPTH_BITS) + ",ptr)";

}  // namespace

TEST_F(FrameDrawers, TheGameDrawerDrawsAPlainFrameInItsOrder) {
  // A finished, empty system goes at the next pass of the particle systems.
  ParticleSystem* spent = ParticleSystemManager::getInstance()->create(DefaultMover(), FloorKiller(0.0f), BoxGenerator(),
                                                                       OpenGLDrawer(), DefaultForger());
  spent->finish();
  const int spentID = spent->getID();
  SDLMouse::getInstance()->clearRelativeMode();
  // With the switch off a queued arrow is not drawn but expires all the same.
  addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(11), 1);
  // A blended mesh queued in a frame whose deferred pass does not run is
  // not kept past the frame.
  graphics::Model queued("glass");
  queueAlphaModel(&queued);
  gl.clear();
  // A rail that starts at (5, 6, 7) places the camera before it is applied.
  ASSERT_TRUE(qvtest::writeFile(qvtest::prefsDir() + "/drawer.rail",
                                "[time 0] [pos 5 6 7] [ori 1 0 0] [up 0 0 1]\n"
                                "[time 9] [pos 50 6 7] [ori 1 0 0] [up 0 0 1]\n"));
  ASSERT_TRUE(CameraRailer::getInstance()->loadRail("drawer.rail"));
  CameraRailer::getInstance()->restartPlayback();
  GameFrameDrawer().draw();
  CameraRailer::getInstance()->clearRail();
  // Blending is off in a new context already; the depth test is not cached.
  EXPECT_EQ(drawingCalls(), (std::vector<std::string>{kEnableCull, kEnableDepth, kClearAll, kProjection, kIdentity,
                                                      kModelview, kIdentity, kProjection, kPerspective, kModelview,
                                                      kDepthWrites, kNoDepthWrites,  // the world's passes
                                                      "glPushMatrix()", kBlendFunc, kEnableBlend, "glLoadMatrixf(ptr)",
                                                      "glPopMatrix()", kDisableBlend,  // its deferred alpha geometry
                                                      kDepthWrites, kEnableDepth}));
  ASSERT_EQ(gl.matrices().size(), 2u) << "the perspective and the deferred model's place";
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[11], -1.0f) << "the world camera's perspective";
  EXPECT_EQ(gl.count("glGetError"), 12);
  EXPECT_EQ(gl.count("glDepthMask"), 3) << "the world's opaque and alpha passes";
  EXPECT_EQ(ParticleSystemManager::getInstance()->find(spentID), nullptr) << "the frame ran the particle systems";
  EXPECT_TRUE(SDLMouse::getInstance()->isRelativeMode()) << "the GUI was drawn: with no active root it leaves the mouse to the camera";
  math::Point eye(5, 6, 7);
  getViewMatrix().transformPoint(eye);
  EXPECT_NEAR(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z, 0.0f, 1e-6) << "the view starts at the rail's eye";
  EXPECT_TRUE(getDebugVectors().empty());
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);
}

TEST_F(FrameDrawers, TheGameDrawerRunsTheCountdownEveryFrame) {
  Countdown::getInstance()->start();
  bool shown = false;
  ASSERT_TRUE(ComponentTree::getInstance()->getRootActiveState(Countdown::kLayoutName, shown));
  EXPECT_FALSE(shown);
  GameFrameDrawer().draw();
  ASSERT_TRUE(ComponentTree::getInstance()->getRootActiveState(Countdown::kLayoutName, shown));
  EXPECT_TRUE(shown) << "a counting countdown shows its layout when it is updated";
  World::getInstance()->unpause();
}

TEST_F(FrameDrawers, TheCountdownRunsOnTheEngineClock) {
  TestClock clock;
  Countdown::getInstance()->start();
  clock.frames(1000);
  GameFrameDrawer().draw();
  EXPECT_NEAR(Countdown::getInstance()->getRemaining(), Countdown::kLength - clock.clock->getGraphicsDeltaT(), 1e-4)
      << "the count goes down by the engine clock's frame step";
  World::getInstance()->unpause();
}

TEST_F(FrameDrawers, WithASkyBoxAndBoundingBoxesTheGameDrawerKeepsColourAndDrawsBoxesOverEverything) {
  setSkybox();
  GameState::setDrawBoundingBoxes(true);
  GameState::setDrawDebugVectors(true);
  ASSERT_NE(RegisterVisible(new Visible), 0);
  math::Position eye(3.0f, 4.0f, 5.0f, math::Vector(0, 1, 0), math::Vector(0, 0, 1));
  Camera camera;
  camera.setPosition(eye);
  World::getInstance()->setCamera(camera);
  addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(11), 2);
  for (bool lit : {true, false}) {
    gl.clear();
    initGLState();
    gl.clear();
    if (lit) {
      LightManager::enableVertexLighting();
    } else {
      LightManager::disableVertexLighting();
    }
    GameFrameDrawer().draw();
    EXPECT_EQ(drawingCalls(),
              (std::vector<std::string>{kEnableCull, kEnableDepth, kClearDepth, kProjection, kIdentity,
                                        kModelview, kIdentity, kProjection, kPerspective, kModelview,
                                        kDepthBits,  // none: the sky box goes first, under everything
                                        kDisableDepth, "glPushMatrix()", "glLoadMatrixf(ptr)", "glPopMatrix()",
                                        kEnableDepth,  // sky box at the eye
                                        kDepthWrites, kNoDepthWrites, "glPushMatrix()", kBlendFunc, "glPopMatrix()",
                                        kDepthWrites,  // the world, with its (empty) deferred alpha pass
                                        kDisableDepth, kIdentity,  // bounding boxes
                                        kDisableDepth, "glColor3ub(255,255,255)", "glPushMatrix()", "glLoadMatrixf(ptr)",
                                        "glMultMatrixf(ptr)", "glLineWidth(1)", "glPopMatrix()", kEnableTexture,  // the box
                                        "glColor3ub(0,0,255)", "glPushMatrix()", "glTranslatef(0,0,0)",
                                        "glMultMatrixf(ptr)", "glPopMatrix()", kEnableTexture,  // the arrow
                                        kEnableDepth}));
    EXPECT_EQ(LightManager::isVertexLightingEnabled(), lit) << "the sky box puts the lighting back";
    EXPECT_EQ(std::count(gl.calls().begin(), gl.calls().end(), glCall("glBegin", GL_LINES)), 2)
        << "one box for the one visible object and the queued arrow";
  }
  // Centred on the eye, never turned with the view.
  const math::Matrix4 placed = GameState::getSkybox().getMatrix();
  EXPECT_EQ(placed.getData()[12], 3.0f);
  EXPECT_EQ(placed.getData()[14], 5.0f);
  EXPECT_EQ(placed.getData()[0], 1.0f);
  EXPECT_TRUE(getDebugVectors().empty()) << "the arrow lived its two frames";
}

// With a depth buffer the world's opaque pass goes first, then the sky box
// at the clear depth where the depth test finds nothing drawn, then the
// alpha pass; the depth state is put back for it.
TEST_F(FrameDrawers, WithADepthBufferTheSkyBoxIsDrawnBehindTheOpaqueWorld) {
  setSkybox();
  ASSERT_NE(RegisterVisible(new Visible), 0);
  gl.setInteger(GL_DEPTH_BITS, 24);
  gl.clear();
  initGLState();
  gl.clear();
  GameFrameDrawer().draw();
  EXPECT_EQ(drawingCalls(),
            (std::vector<std::string>{kEnableCull, kEnableDepth, kClearDepth, kProjection, kIdentity, kModelview,
                                      kIdentity, kProjection, kPerspective, kModelview,
                                      kDepthBits,    // flat meshes mark the depth
                                      kDepthWrites,  // the opaque pass
                                      kEnableDepth, glCall("glDepthFunc", GL_LEQUAL), kNoDepthWrites,
                                      "glDepthRange(1,1)", "glPushMatrix()", "glLoadMatrixf(ptr)", "glPopMatrix()",
                                      "glDepthRange(0,1)", kDepthWrites, glCall("glDepthFunc", GL_LESS),  // the sky
                                      kNoDepthWrites, "glPushMatrix()", kBlendFunc, "glPopMatrix()",
                                      kDepthWrites,  // the alpha pass
                                      kEnableDepth}));
  gl.setInteger(GL_DEPTH_BITS, 0);
}

TEST_F(FrameDrawers, TheConsoleDrawerClearsColourAndDepthWithOrWithoutASkyBox) {
  long consoleFrames = 0;
  {
    qvtest::AssertRecorder noLayouts;  // there are no layouts here
    consoleFrames = Console::getInstance()->getFrames();
  }
  // Without the console's own screen: no root is active.
  ComponentTree::resetInstance();
  SDLMouse::getInstance()->clearRelativeMode();
  for (bool sky : {false, true}) {
    if (sky) setSkybox();
    gl.clear();
    ConsoleFrameDrawer().draw();
    EXPECT_EQ(gl.callsNamed({"glClear"}), (std::vector<std::string>{kClearAll})) << sky;
    // Only the text flush switches state: blending on and depth testing off
    // while the glyphs are drawn (culling is off already), and back.
    EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable"}),
              (std::vector<std::string>{glCall("glEnable", GL_BLEND), glCall("glDisable", GL_DEPTH_TEST),
                                        glCall("glEnable", GL_DEPTH_TEST), glCall("glEnable", GL_CULL_FACE),
                                        glCall("glDisable", GL_BLEND)}))
        << sky;
    disableGLCap(GL_CULL_FACE);
  }
  EXPECT_EQ(Console::getInstance()->getFrames(), consoleFrames + 2);
  EXPECT_TRUE(SDLMouse::getInstance()->isRelativeMode()) << "a console frame draws the GUI";
}

TEST_F(FrameDrawers, TheViewerSpinsItsModelInPlaceAndDrawsBoxesWithTheDepthTestOn) {
  GameState::setViewerMode(true);
  Visible& model = *new Visible;
  // A collision line shows where the world last placed the model.
  model.addColLine(math::Line2D(math::Point(1, 0, 0), math::Point(2, 0, 0), 0), nullptr);
  GameState::setViewerObjectID(RegisterVisible(&model));
  GameState::addViewerSpin(30.0f);
  GameState::setDrawBoundingBoxes(true);
  const float before = ViewerFrameDrawer::getAngle();
  GameState::getFrameDrawer()->draw();
  GameState::getFrameDrawer()->draw();
  const float angle = ViewerFrameDrawer::getAngle();
  EXPECT_FLOAT_EQ(angle, before + 60.0f);
  EXPECT_NEAR(model.getPosition().forward().x, std::cos(math::degToRad(angle)), 1e-5);
  EXPECT_NEAR(model.getPosition().forward().y, std::sin(math::degToRad(angle)), 1e-5);
  EXPECT_EQ(model.getPosition().point().x, 0.0f);
  const math::Point placed = model.getCollisionArea().getBoundingBox().center;
  EXPECT_NEAR(placed.x, 1.5f * std::cos(math::degToRad(angle)), 1e-4);
  EXPECT_NEAR(placed.y, 1.5f * std::sin(math::degToRad(angle)), 1e-4);
  EXPECT_EQ(gl.count("glDisable(" + std::to_string(GL_DEPTH_TEST) + ")"), 0);
  EXPECT_EQ(gl.count("glDepthMask"), 6) << "the world's two passes in each frame";
}

TEST_F(FrameDrawers, AViewerModelThatIsGoneIsReportedEveryFrameAndTheWorldStillDraws) {
  GameState::setViewerMode(true);
  GameState::setViewerObjectID(77);
  qvtest::LogCapture log("e");
  GameState::getFrameDrawer()->draw();
  GameState::getFrameDrawer()->draw();
  const std::string message =
      "DrawViewerFrame: ObjectIDException encountered while trying to set the viewer model's rotation.";
  int reported = 0;
  for (const std::string& line : log.lines()) reported += line == message;
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(gl.count("glDepthMask"), 6) << "the world's two passes in each frame";
  EXPECT_FALSE(log.contains("failed to get an arena")) << "the viewer has no arena and no visibility pass";
}
