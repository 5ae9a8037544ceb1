/*
 * Draws the pointer in an orthographic projection measured in pixels, so the mouse's coordinates
 * serve as positions unchanged. Each call of draw sets the matrices up afresh, then picks the
 * model or the triangle by whether the last load succeeded. The one instance is made on demand and
 * reads its setting only at that moment.
 */
#include "gui/MouseCursor.h"

#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "gui/EngineAccess.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <memory>

namespace {

// The triangle's corners from the pointer's tip, in pixels.
constexpr float kTriangleLong = 10.0f;
constexpr float kTriangleShort = 7.0f;

std::unique_ptr<MouseCursor>& instance() {
  static std::unique_ptr<MouseCursor> cursor;
  return cursor;
}

}  // namespace

MouseCursor* MouseCursor::getInstance() {
  std::unique_ptr<MouseCursor>& cursor = instance();
  if (!cursor) {
    cursor.reset(new MouseCursor);
    util::RegEntry& setting = util::RegistryMap::lookup(kSettingKey);
    // A later change of the setting has no effect on this instance until load is called or the
    // instance is reset.
    cursor->load(setting.exists() ? setting.getString() : std::string(kDefaultModel));
  }
  return cursor.get();
}

// Pointers handed out by getInstance before this call dangle afterwards.
void MouseCursor::resetInstance() { instance().reset(); }

MouseCursor::MouseCursor() = default;

bool MouseCursor::load(const std::string& modelFile) {
  // The old model is dropped before parsing, so a failed load does not bring it back.
  mModel = graphics::Structure();
  mModelLoaded = Parser::load(modelFile, mModel, nullptr);
  return mModelLoaded;
}

void MouseCursor::draw() {
  if (!mVisible) return;
  graphics::GLCalls& gl = graphics::glCalls();
  const int width = gui::windowWidth();
  const int height = gui::windowHeight();
  disableGLCap(GL_DEPTH_TEST);
  setMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  // Bottom is the height and top is 0, which makes y grow downwards.
  gl.glOrtho(0.0, width, height, 0.0, -kDepth, kDepth);
  gl.glViewport(0, 0, width, height);
  setMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  const SDLMouse* mouse = SDLMouse::getInstance();
  const float x = static_cast<float>(mouse->getX());
  const float y = static_cast<float>(mouse->getY());
  if (mModelLoaded) {
    drawModel(x, y);
  } else {
    drawTriangle(x, y);
  }
  enableGLCap(GL_DEPTH_TEST);
}

void MouseCursor::drawModel(float x, float y) {
  graphics::GLCalls& gl = graphics::glCalls();
  const bool lit = LightManager::isVertexLightingEnabled();
  LightManager::disableVertexLighting();
  drawAlphaImmediately = true;
  disableGLCap(GL_CULL_FACE);
  // The offset goes onto the projection, so it applies after the model-view transforms and puts
  // the model's origin on the pointer's pixel. It does not add up over frames because draw resets
  // the projection first.
  setMatrixMode(GL_PROJECTION);
  gl.glTranslatef(x, y, 0.0f);
  setMatrixMode(GL_MODELVIEW);
  mModel.draw();
  enableGLCap(GL_CULL_FACE);
  if (lit) LightManager::enableVertexLighting();
  drawAlphaImmediately = false;
}

void MouseCursor::drawTriangle(float x, float y) {
  graphics::GLCalls& gl = graphics::glCalls();
  const SDLMouse* mouse = SDLMouse::getInstance();
  disableGLCap(GL_TEXTURE_2D);
  if (!mouse->isDragging()) {
    gl.glColor3f(1.0f, 0.0f, 0.0f);
  } else if (mouse->isOverDropTarget()) {
    gl.glColor3f(0.0f, 1.0f, 0.0f);
  } else {
    gl.glColor3f(0.0f, 0.0f, 1.0f);
  }
  gl.glBegin(GL_TRIANGLES);
  gl.glVertex3f(x, y, 0.0f);
  // With the mouse at (100, 100) the corners are (100, 100), (107, 110) and (110, 107), so the tip
  // points up and left.
  gl.glVertex3f(x + kTriangleShort, y + kTriangleLong, 0.0f);
  gl.glVertex3f(x + kTriangleLong, y + kTriangleShort, 0.0f);
  gl.glEnd();
  enableGLCap(GL_TEXTURE_2D);
}
