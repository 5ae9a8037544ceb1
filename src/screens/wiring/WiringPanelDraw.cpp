// The wiring panel's drawing: wires, then their tags, then the tiles, then
// the feedback of a drag in progress, all in the panel's view and clipped
// to its rectangle; and one tile for the drag cursor of a logic brick.

#include "screens/wiring/WiringPanel.h"

#include "screens/wiring/WiringDrawing.h"
#include "graphics/GLCalls.h"
#include "construction/LogCompBrick.h"
#include "gui/ComponentTree.h"
#include "gui/GuiDrawer.h"
#include "util/ErrorLog.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WSMWiringState.h"

namespace {

// Half extent of the clip rectangle drawTileAt passes for the drag cursor, in place of the panel's
// width and height, so that a tile dragged outside the panel is still drawn whole.
constexpr float kUnclipped = 100000.0f;
constexpr float kFeedbackWidth = 20.0f;
constexpr float kOutlinePixelsAtZoom1 = 2.0f;

// The two points of the new-wire feedback, reused frame after frame.
std::vector<math::Point>& feedbackLine() {
  // The size stays at two: drawNewWireFeedback overwrites both elements by index and never
  // resizes.
  static std::vector<math::Point> points(2);
  return points;
}

}  // namespace

// The clipping and the view transform are set and undone outside the null check, so a panel
// without a wiring state still leaves the drawing state as it found it.
void WiringPanel::drawSelf() {
  enableClipping();
  pushViewTransform();
  const WSMWiringState* ws = getWiringState();
  if (ws != nullptr) {
    mDrawComponents.clear();
    for (int i = 0; i < ws->getComponentCount(); ++i) mDrawComponents.push_back(ws->getProxy(i));
    // The tag position is not part of the vehicle: placing tags changes
    // nothing that is saved.
    mDrawWires.clear();
    for (int i = 0; i < ws->getWireCount(); ++i) mDrawWires.push_back(const_cast<LogicalWire*>(&ws->getWire(i)));
    // Needs both lists filled for this frame. It must run before the tag pass below, which draws
    // the tags where they were placed here.
    mPlacer.placeTags(mDrawWires, mDrawComponents);
    // All lines go down before the first tag, so no wire crosses over another wire's tag.
    drawWires(*ws, false);
    drawWires(*ws, true);
    // Must come before the tile loop, which draws each tile at its panel position.
    placeUnplacedTiles();
    const float w = getWidth();
    const float h = getHeight();
    for (const ComponentProxy* proxy : mDrawComponents) {
      if (proxy == nullptr) continue;
      drawComponentTile(*proxy, -w, -h, w, h, 1.0f, getAlpha());
    }
    drawFeedback();
  }
  disableClipping();
  popViewTransform();
}

// Pass 0 draws the unselected wires and notes the selected one; pass 1 draws only that one. With
// wires 0, 1 and 2 and wire 1 selected, the order is 0, 2, 1. It relies on mDrawComponents as
// filled by drawSelf, and on at most one wire being selected.
void WiringPanel::drawWires(const WSMWiringState& ws, bool tags) {
  const float w = getWidth();
  const float h = getHeight();
  const float alpha = getAlpha();
  int selected = -1;
  int missing = 0;
  const int count = ws.getWireCount();
  // The selected wire is drawn last, on top of the others.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const LogicalWire& wire = ws.getWire(i);
      // Tested before the selected flag, so a selected wire that does not match the current colour
      // is not drawn in either pass.
      if (!wire.matchesWireColor(mWireColor)) continue;
      if (pass == 0 && wire.isSelected()) {
        selected = i;
        continue;
      }
      if (pass == 1 && i != selected) continue;
      const ComponentProxy* source = WireTagPlacer::findComponent(mDrawComponents, wire.getSourceCompID());
      const ComponentProxy* dest = WireTagPlacer::findComponent(mDrawComponents, wire.getDestCompID());
      if (source == nullptr || dest == nullptr) {
        ++missing;
        continue;
      }
      if (tags) {
        drawWireTag(wire, *source, *dest, -w, -h, w, h, alpha);
      } else {
        drawWire(wire, *source, *dest, -w, -h, w, h, alpha);
      }
    }
    if (selected == -1) break;
  }
  // The tag pass would count the same wires again, so only the line pass reports, with one message
  // for the lot.
  if (missing > 0 && !tags) {
    ErrorLog::printError("WiringPanel::drawSelf: false failed: %d wire(s) name a component that is not there\n",
                         missing);
  }
}

// Previews what completeTileDrag would do on release, and so has to use the same tests. Where the
// drop would neither move nor wire, nothing is drawn.
void WiringPanel::drawFeedback() {
  if (mDragMode == kTileDrag) {
    if (indexOfComponentID(mDragTargetID) == -1 || mDragTargetID == mDragSourceID) {
      drawMoveFeedback();
    } else if (getNumSelectedComponents() == 1) {
      const ComponentProxy* source = getComponentByID(mDragSourceID);
      const ComponentProxy* dest = getComponentByID(mDragTargetID);
      if (source != nullptr && dest != nullptr && canWire(*source, *dest)) drawNewWireFeedback();
    }
  } else if (mDragMode == kRubberBand) {
    drawRubberBand();
  }
}

// The cast truncates: 2 * 0.5625 = 1.125 gives 1, and 2 * 1.4 = 2.8 gives 2.
int WiringPanel::feedbackLineWidth() const { return static_cast<int>(kOutlinePixelsAtZoom1 * mZoom); }

// Only outlines are shifted; the proxies keep their positions until completeTileDrag. A drag from
// (100, 50) to (140, 30) shows a tile at (10, 10) outlined at (50, -10).
void WiringPanel::drawMoveFeedback() {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  const float dx = mDragCurrentX - mDragStartX;
  const float dy = mDragCurrentY - mDragStartY;
  GuiDrawer drawer;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr || !proxy->isSelected()) continue;
    const float x = proxy->getPanelX() + dx;
    const float y = proxy->getPanelY() + dy;
    drawer.drawRectangle(x, y, x + kTileSize, y + kTileSize, mFeedbackColor, false, feedbackLineWidth());
  }
}

void WiringPanel::drawNewWireFeedback() {
  std::vector<math::Point>& points = feedbackLine();
  // The panel's y goes into the third coordinate, since the GUI is drawn in the x-z plane.
  points[0] = math::Point(mDragStartX, 0.0f, mDragStartY);
  points[1] = math::Point(mDragCurrentX, 0.0f, mDragCurrentY);
  // 20 GUI units wide on screen at any zoom.
  GuiDrawer().drawLines(points, mFeedbackColor, false, kFeedbackWidth * mZoom * 0.5f, false, nullptr);
}

void WiringPanel::drawRubberBand() {
  GuiDrawer().drawRectangle(mDragCurrentX, mDragCurrentY, mDragStartX, mDragStartY, mFeedbackColor, false,
                            feedbackLineWidth());
}

// The cursor is not drawn from within drawSelf, so the panel's own position is applied first, then
// its view. The last shift by half a tile turns the top left corner into the centre.
void WiringPanel::drawTileAt(const ComponentProxy& proxy, float alpha) {
  graphics::GLCalls& gl = graphics::glCalls();
  const math::Point& at = getPosition().point();
  gl.glPushMatrix();
  gl.glTranslatef(at.x, 0.0f, at.z);
  pushViewTransform();
  gl.glTranslatef(-0.5f * kTileSize, 0.0f, -0.5f * kTileSize);
  drawComponentTile(proxy, -kUnclipped, -kUnclipped, kUnclipped, kUnclipped, 1.0f, alpha);
  popViewTransform();
  gl.glPopMatrix();
}

LogBrickDrawCursorFunctor::LogBrickDrawCursorFunctor(const LogicalProxy& component)
    : mComponent(component),
      mPanel(ComponentTree::getInstance()->crucialComponentPtrWithName<WiringPanel>(LogCompBrick::kPanelName)) {}

// The parameters are converted in place and the position is set on a copy, so mComponent stays as
// it was handed over.
void LogBrickDrawCursorFunctor::draw(float x, float y) {
  if (mPanel == nullptr) return;
  LogicalProxy copy(mComponent);
  mPanel->guiToPanel(x, y);
  copy.setPanelPosition(x, y);
  mPanel->drawTileAt(copy, 1.0f);
}
