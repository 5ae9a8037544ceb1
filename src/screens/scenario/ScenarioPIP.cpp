/*
 * Draws a game frame inside a console component's rectangle, seen from the component's own camera
 * and railer. An event naming a rail loads it, and until one is loaded nothing is drawn. For each
 * frame a scope object swaps the world's camera and the current railer, which are shared with the
 * rest of the game, then sets viewport, scissor and matrices to the component's pixels. Its
 * destructor undoes this after the frame.
 */
#include "screens/scenario/ScenarioPIP.h"

#include "consoleqv/ConsoleShellHost.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "gui/EngineAccess.h"
#include "gui/GuiMode.h"
#include "world/World.h"

namespace {

// Everything a scenario frame changes, given back when it ends, however it
// ends: the world camera and the current railer, the matrices, the
// lighting, the scissor test and the viewport.
class ScenarioFrameScope {
public:
  // The old camera and railer are copied in the initializers, before the body replaces them.
  // mWorld has to stay declared ahead of mSavedCamera, whose initializer reads through it.
  ScenarioFrameScope(const Camera& camera, const CameraRailer& railer, int windowWidth, int windowHeight)
      : mWorld(World::getInstance()),
        mSavedCamera(mWorld->getCamera()),
        mSavedRailer(*CameraRailer::getInstance()),
        mWindowWidth(windowWidth),
        mWindowHeight(windowHeight) {
    mWorld->setCamera(camera);
    CameraRailer::setInstance(railer);
  }

  // Each flag is set right after its step, so if a later step throws, the destructor pops and
  // disables only what was really pushed or enabled.
  void begin(int x, int y, int width, int height) {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glViewport(x, y, width, height);
    enableGLCap(GL_SCISSOR_TEST);
    mScissorOn = true;
    gl.glScissor(x, y, width, height);
    setMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    mProjectionPushed = true;
    gl.glLoadIdentity();
    setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    mModelviewPushed = true;
    gl.glLoadIdentity();
    LightManager::enableVertexLighting();
    mLit = true;
  }

  // The matrix mode is chosen before each pop, since OpenGL keeps a separate stack per mode and
  // glPopMatrix works on the current one. Modelview is left as the current mode.
  ~ScenarioFrameScope() {
    graphics::GLCalls& gl = graphics::glCalls();
    if (mLit) LightManager::disableVertexLighting();
    if (mProjectionPushed) {
      setMatrixMode(GL_PROJECTION);
      gl.glPopMatrix();
    }
    if (mModelviewPushed) {
      setMatrixMode(GL_MODELVIEW);
      gl.glPopMatrix();
    }
    setMatrixMode(GL_MODELVIEW);
    resetCameraMatrix();
    if (mScissorOn) disableGLCap(GL_SCISSOR_TEST);
    gl.glViewport(0, 0, mWindowWidth, mWindowHeight);
    mWorld->setCamera(mSavedCamera);
    CameraRailer::setInstance(mSavedRailer);
  }

  ScenarioFrameScope(const ScenarioFrameScope&) = delete;
  ScenarioFrameScope& operator=(const ScenarioFrameScope&) = delete;

private:
  World* mWorld;
  Camera mSavedCamera;
  CameraRailer mSavedRailer;
  int mWindowWidth;
  int mWindowHeight;
  bool mScissorOn = false;
  bool mProjectionPushed = false;
  bool mModelviewPushed = false;
  bool mLit = false;
};

}  // namespace

ScenarioPIP::ScenarioPIP() {
  mCamera.setNearClip(kNearClip);
  mCamera.setFarClip(kFarClip);
}

bool ScenarioPIP::handleComponentEvent(const Event& event) {
  if (event.type != EvSetCurrentPreviewRail) return false;
  if (event.s.empty()) {
    mRailLoaded = false;
    return false;
  }
  // A rail that fails to load turns the view off, even if another rail was showing before.
  mRailLoaded = mRailer.loadRail(event.s);
  if (mRailLoaded) mRailer.setLooping(true);
  return false;
}

// GUI z grows downwards while OpenGL counts y from the window's bottom, so the lower edge is taken
// and flipped: with a window 600 pixels high and a lower edge at pixel 500, y is 100.
void ScenarioPIP::pixelRectangle(int windowHeight, int& x, int& y, int& width, int& height) const {
  float left = getPosition().point().x;
  float bottom = getPosition().point().z + getHeight();
  float w = getWidth();
  float h = getHeight();
  guiUnitsToPixels(left, bottom);
  guiUnitsToPixels(w, h);
  x = gui::truncateToInt(left);
  y = windowHeight - gui::truncateToInt(bottom);
  width = gui::truncateToInt(w);
  height = gui::truncateToInt(h);
}

void ScenarioPIP::drawSelf() {
  if (!mRailLoaded) return;
  const int windowWidth = gui::windowWidth();
  const int windowHeight = gui::windowHeight();
  ScenarioFrameScope scope(mCamera, mRailer, windowWidth, windowHeight);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  pixelRectangle(windowHeight, x, y, width, height);
  scope.begin(x, y, width, height);
  ConsoleShellHost::current().drawGameFrame();
}
