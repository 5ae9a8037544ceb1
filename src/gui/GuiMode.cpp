/*
 * Switches OpenGL between the 3D view and the flat GUI overlay, converts between pixels and GUI
 * units, and keeps the stack of GUI translations. enterGuiMode pushes the modelview matrix and
 * zeroes the current translation; leaveGuiMode pops that matrix, so the two must be called in
 * pairs. The translation functions are bookkeeping here and leave the GL matrices alone. For
 * models in a GUI frame, the store functions copy the GL modelview matrix into the engine's camera
 * matrix.
 */
#include "gui/GuiMode.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/LightManager.h"
#include "gui/EngineAccess.h"
#include "util/Matrix4.h"
#include "world/World.h"

#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace {

constexpr double kDepthNear = -600.0;
constexpr double kDepthFar = 600.0;
constexpr float kQuarterTurn = 90.0f;
constexpr float kInverseWidth = 0.000125f;
constexpr float kInverseHeight = 0.00016666666f;
constexpr float kWidthPerHeight = 1.3333334f;
constexpr float kHeightPerWidth = 0.75000006f;

std::deque<std::pair<float, float>>& guiTranslationStack() {
  static std::deque<std::pair<float, float>> stack;
  return stack;
}

// Creates a zero entry on an empty stack, so the setters and translate functions have something to
// change; the getters answer 0 instead and add nothing.
std::pair<float, float>& currentTranslation() {
  if (guiTranslationStack().empty()) guiTranslationStack().emplace_back(0.0f, 0.0f);
  return guiTranslationStack().back();
}

}  // namespace

bool guiModeActive = false;

int gui::truncateToInt(float value) {
  // Not a number fails both comparisons below and would reach the cast, where a value outside int
  // is undefined behaviour. Values in range lose their fraction: -1.9 gives -1.
  if (std::isnan(value)) return 0;
  // The largest float below 2^31 and the smallest float at -2^31.
  constexpr float kMax = 2147483520.0f;
  constexpr float kMin = -2147483648.0f;
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

void enterGuiMode() {
  graphics::GLCalls& gl = graphics::glCalls();
  setViewMatrix(math::Matrix4().getData(), 0.0f, 0.0f, 0.0f);
  disableGLCap(GL_CULL_FACE);
  setMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glOrtho(0.0, gui::kScreenWidth, -gui::kScreenHeight, 0.0, kDepthNear, kDepthFar);
  // With this turn the projection takes a GUI point (x, y, z) to (x, -z, y): (4000, 0, 6000) lands
  // at height -6000, the middle of the bottom edge.
  gl.glRotatef(kQuarterTurn, 1.0f, 0.0f, 0.0f);
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadIdentity();
  LightManager::disableVertexLighting();
  guiModeActive = true;
  drawAlphaImmediately = true;
  enableGLCap(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  disableGLCap(GL_DEPTH_TEST);
  setGuiTranslationX(0.0f);
  setGuiTranslationY(0.0f);
}

void leaveGuiMode() {
  graphics::GLCalls& gl = graphics::glCalls();
  setMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  World::getInstance()->getCamera().apply();
  disableGLCap(GL_BLEND);
  guiModeActive = false;
  drawAlphaImmediately = false;
  enableGLCap(GL_DEPTH_TEST);
  LightManager::enableVertexLighting();
  // Modelview must be current again before the pop, or the projection stack would be popped and
  // the matrix pushed in enterGuiMode would stay.
  setMatrixMode(GL_MODELVIEW);
  gl.glPopMatrix();
}

void pixelsToGuiUnits(float& x, float& y) {
  // In a window 800 pixels wide, 400 pixels give 400 * 8000 / 800 = 4000 units.
  x = x * gui::kScreenWidth / static_cast<float>(gui::windowWidth());
  y = y * gui::kScreenHeight / static_cast<float>(gui::windowHeight());
}

void guiUnitsToPixels(float& x, float& y) {
  x = static_cast<float>(gui::windowWidth()) * x * kInverseWidth;
  y = static_cast<float>(gui::windowHeight()) * y * kInverseHeight;
}

float pixelsToGuiX(float pixels) {
  float y = 0.0f;
  pixelsToGuiUnits(pixels, y);
  return pixels;
}

float pixelsToGuiY(float pixels) {
  float x = 0.0f;
  pixelsToGuiUnits(x, pixels);
  return pixels;
}

float widthForHeight(int h) { return static_cast<float>(h) * kWidthPerHeight; }
float heightForWidth(int w) { return static_cast<float>(w) * kHeightPerWidth; }

float guiTranslationX() { return guiTranslationStack().empty() ? 0.0f : guiTranslationStack().back().first; }
float guiTranslationY() { return guiTranslationStack().empty() ? 0.0f : guiTranslationStack().back().second; }
void setGuiTranslationX(float x) { currentTranslation().first = x; }
void setGuiTranslationY(float y) { currentTranslation().second = y; }
void translateGuiX(float dx) { currentTranslation().first += dx; }
void translateGuiY(float dy) { currentTranslation().second += dy; }

void pushGuiTranslation() {
  if (!guiTranslationStack().empty()) guiTranslationStack().push_back(guiTranslationStack().back());
}

void popGuiTranslation() {
  // The bottom entry stays, so an extra pop cannot remove the translation that enterGuiMode
  // resets.
  if (guiTranslationStack().size() >= 2) guiTranslationStack().pop_back();
}

int guiTranslationDepth() { return static_cast<int>(guiTranslationStack().size()); }

void storeModelviewAsCameraMatrix() {
  constexpr int kMatrixFloats = 16;
  // The identity remains if glGetFloatv fails and writes nothing.
  float values[kMatrixFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  graphics::glCalls().glGetFloatv(GL_MODELVIEW_MATRIX, values);
  math::Matrix4 matrix;
  matrix.set(values);
  setCameraMatrix(matrix);
}

void storeModelviewAsLitCameraMatrix() {
  // The GUI's projection turns its frame a quarter about x into view
  // coordinates (x right, y up, z towards the viewer), where the console's
  // own lights stand. The camera matrix takes that turn on, so lighting
  // brings the lights into the model's frame from view coordinates; the view
  // matrix takes it off again, so the model is drawn where it always was.
  storeModelviewAsCameraMatrix();
  // In GL's column order quarterTurn takes (x, y, z) to (x, -z, y), the same turn as in
  // enterGuiMode; backTurn is its transpose and so its inverse. They must change together.
  const float quarterTurn[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  const float backTurn[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  math::Matrix4 camera = getCameraMatrix();
  math::Matrix4 turn;
  turn.set(quarterTurn);
  camera.multiply(turn);
  setCameraMatrix(camera);
  setViewMatrix(backTurn, 0.0f, 0.0f, 0.0f);
}

void resetCameraMatrix() {
  setCameraMatrix(math::Matrix4());
  setViewMatrix(math::Matrix4().getData(), 0.0f, 0.0f, 0.0f);
}
