/*
 * Draws one frame of the model viewer. The draw method clears the screen, applies the world
 * camera, moves the light to it and turns the viewed model by the running angle before the scene
 * is drawn. Bounding boxes, when switched on, and the notice follow the scene. The notice is
 * wrapped to the window's width and queued line by line through the alphabet, then drawn in one
 * go.
 */
#include "app/ViewerFrameDrawer.h"

#include "app/DebugHud.h"
#include "app/GLDisplayManager.h"
#include "app/GLFunctions.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/ViewerSetup.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/DrawCounters.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "util/Angles.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "world/DrawBoundingBoxesFunctor.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"
#include "world/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The notice over the frame: medium letters in yellow from the top left.
constexpr int kNoticeMargin = 10;
constexpr int kNoticeFont = 1;
constexpr int kNoticeLineSpacing = 2;
constexpr float kNoticeAlpha = 1.0f;
const Color kNoticeColor(255, 255, 0);

// The text in lines of at most columns characters, broken at blanks where
// a line has one and within a word where it has none.
std::vector<std::string> wrapLines(const std::string& text, size_t columns) {
  std::vector<std::string> lines;
  // With zero columns the loop below would never move forward.
  if (columns == 0) return lines;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    size_t end = std::min(text.size(), at + columns);
    // The cut falls inside a word, so it moves back to the last blank of this line. With 8 columns
    // "model too large" becomes "model", "too" and "large"; a word longer than the line is split
    // at the column limit.
    if (end < text.size() && text[end] != ' ') {
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

void drawNotice(const std::string& text) {
  Alphabet& alphabet = *Alphabet::getInstance();
  const GLDisplayManager& display = *GLDisplayManager::getInstance();
  const int room = display.getWidth() - 2 * kNoticeMargin - alphabet.cellWidthPixels(kNoticeFont);
  const int advance = std::max(1, alphabet.advancePixels(kNoticeFont));
  // The first letter needs a whole cell and each further one only the advance. In a window 640
  // wide, a cell of 16 and an advance of 12 leave a room of 604, hence 604 / 12 + 1 = 51 columns.
  // A negative room must give 0 here, since a negative count would turn into a huge size_t.
  const size_t columns = room < 0 ? 0 : static_cast<size_t>(room / advance + 1);
  const int step = alphabet.cellHeightPixels(kNoticeFont) + kNoticeLineSpacing;
  int y = ViewerFrameDrawer::noticeTop(*DebugHud::getInstance());
  for (const std::string& line : wrapLines(text, columns)) {
    alphabet.queueString(line, kNoticeMargin, y, kNoticeColor, kNoticeAlpha, kNoticeFont);
    y += step;
  }
  alphabet.drawQueued();
}

}  // namespace

float ViewerFrameDrawer::sAngle = 0.0f;

// A read-out ending at row 48 puts the notice at 48; one ending at row 4 leaves it at the margin
// of 10.
int ViewerFrameDrawer::noticeTop(const DebugHud& hud) { return std::max(kNoticeMargin, hud.readoutBottom()); }

void ViewerFrameDrawer::draw() {
  World* world = World::getInstance();
  enableGLCap(GL_CULL_FACE);
  world->preDraw();
  enableGLCap(GL_DEPTH_TEST);
  clearForScene();
  disableGLCap(GL_BLEND);
  setCameraMatrix(math::Matrix4());
  setMatrixMode(GL_PROJECTION);
  qvgl::glLoadIdentity();
  setMatrixMode(GL_MODELVIEW);
  qvgl::glLoadIdentity();
  world->getCamera().apply();
  placeViewerLight(world->getCamera());
  setMatrixMode(GL_MODELVIEW);
  // The angle advances even while there is no model to turn.
  sAngle += GameState::getViewerSpin();
  if (GameState::getViewerObjectID() != 0) {
    try {
      Visible* model = GetVisible(GameState::getViewerObjectID());
      math::Position turned;
      turned.yaw(math::degToRad(sAngle));
      model->setPosition(turned);
      model->updateCollisionArea();
      model->updatePrimitives();
    } catch (const ObjectIDException&) {
      // A model that has left the pool costs only its turn: the rest of the frame is still drawn.
      ErrorLog::printError(
          "DrawViewerFrame: ObjectIDException encountered while trying to set the viewer model's rotation.\n");
    }
  }
  drawScene();
  qvgl::glLoadIdentity();
  if (GameState::getDrawBoundingBoxes()) {
    DrawBoundingBoxesFunctor drawBoxes;
    ObjectPool::forEachVisible(drawBoxes);
  }
  if (!viewerNotice().empty()) drawNotice(viewerNotice());
  resetDrawCounters();
  clearAlphaGeometry();
}
