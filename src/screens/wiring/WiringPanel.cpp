/*
 * Shows the current vehicle's components as tiles joined by wires, and lets the mouse and keys
 * move, wire, select and delete them. Zoom and pan define one mapping between GUI and panel
 * points, shared by drawing and hit testing. Events aimed at the panel or at a tile's name update
 * the drag state, which drawFeedback shows until the drop commits it. Input does not select or
 * delete directly: it records a request, which confirmSelectionChange carries out and announces.
 * The wiring state is fetched anew at each use and may be null.
 */
#include "screens/wiring/WiringPanel.h"

#include "construction/ConstructionMatchHost.h"
#include "construction/LogCompBrick.h"
#include "construction/WireDefaults.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "language/ICECompiler.h"
#include "screens/wiring/WiringDrawing.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "wiring/CSSWiringState.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WSMWiringState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kNameTraceLetter = 'n';
constexpr int kClipPlanes = 4;

RCPtr<DrawCursorFunctor> makeLogicTileCursor(const LogicalProxy& component) {
  return RCPtr<DrawCursorFunctor>(new LogBrickDrawCursorFunctor(component));
}

}  // namespace

// Besides setting the feedback colour, building a panel registers the function that makes the drag
// cursor for logic bricks.
WiringPanel::WiringPanel() : mFeedbackColor(kFeedbackPaletteEntry) { LogCompBrick::setCursorMaker(&makeLogicTileCursor); }

WiringPanel::~WiringPanel() = default;

// May return null when no vehicle is being wired, so callers check it each time and do not keep it
// across events.
WSMWiringState* WiringPanel::getWiringState() const { return MatchFacts::current().getCurrentWSMWS(); }

CSSWiringState* WiringPanel::getComponentState() const { return MatchFacts::current().getCurrentCSSWS(); }

// The rules are built at the first wire and then shared by every panel for the rest of the run.
WireDefaults& WiringPanel::wireDefaults() {
  static std::unique_ptr<WireDefaults> rules;
  if (!rules) rules = std::make_unique<WireDefaults>();
  return *rules;
}

void WiringPanel::reportFailed(const char* operation, const char* condition) const {
  ErrorLog::printError("WiringPanel::%s: %s failed\n", operation, condition);
}

// --- view ---

void WiringPanel::guiToPanel(float& x, float& y) const {
  // Undoes the view in reverse order: offset from the panel's centre, scale, pan. mZoom is panel
  // units per GUI unit, so a larger value shows more. With the panel at 0, 800 wide, zoom 2 and
  // pan 100, x = 500 becomes 100, then 200, then 100. This must stay the inverse of
  // pushViewTransform.
  const math::Point& at = getPosition().point();
  x -= getWidth() * 0.5f + at.x;
  y -= getHeight() * 0.5f + at.z;
  x *= mZoom;
  y *= mZoom;
  x -= mPanX;
  y -= mPanY;
}

void WiringPanel::pixelsToPanel(float& x, float& y) const {
  pixelsToGuiUnits(x, y);
  guiToPanel(x, y);
}

// OpenGL applies the last call to a vertex first, so a panel point is panned, scaled by 1 / mZoom
// and then moved to the panel's middle. The panel's own position is not included; drawTileAt adds
// it before calling. Each call needs its popViewTransform.
void WiringPanel::pushViewTransform() const {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glPushMatrix();
  gl.glTranslatef(getWidth() * 0.5f, 0.0f, getHeight() * 0.5f);
  gl.glScalef(1.0f / mZoom, 1.0f, 1.0f / mZoom);
  gl.glTranslatef(mPanX, 0.0f, mPanY);
}

void WiringPanel::popViewTransform() const { graphics::glCalls().glPopMatrix(); }

void WiringPanel::enableClipping() const {
  graphics::GLCalls& gl = graphics::glCalls();
  // A plane keeps the points where its equation is not negative, so the four together keep 0 <= x
  // <= width and 0 <= z <= height. glClipPlane transforms a plane by the modelview matrix of the
  // moment, so this has to run before pushViewTransform; after it the limits would be in panel
  // units.
  const GLdouble planes[kClipPlanes][4] = {{1, 0, 0, 0},
                                          {-1, 0, 0, static_cast<GLdouble>(getWidth())},
                                          {0, 0, 1, 0},
                                          {0, 0, -1, static_cast<GLdouble>(getHeight())}};
  for (int i = 0; i < kClipPlanes; ++i) gl.glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + i), planes[i]);
  for (int i = 0; i < kClipPlanes; ++i) enableGLCap(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
}

void WiringPanel::disableClipping() const {
  for (int i = 0; i < kClipPlanes; ++i) disableGLCap(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
}

void WiringPanel::zoomIn() {
  mZoom *= kZoomInStep;
  clampZoom();
}

void WiringPanel::zoomOut() {
  mZoom *= kZoomOutStep;
  clampZoom();
}

// The drawn scale is 1 / mZoom, so kMinZoom limits how close the view comes and kMaxZoom how far
// it backs off.
void WiringPanel::clampZoom() {
  if (mZoom < kMinZoom) mZoom = kMinZoom;
  if (mZoom > kMaxZoom) mZoom = kMaxZoom;
}

void WiringPanel::zoomToFit() {
  // Read-only: fitting only reads the tiles, and the picture-in-picture view
  // fits on every frame it shows.
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr || ws->getComponentCount() == 0) return;
  // Tiles that have no position yet must get one before the box around them is measured.
  placeUnplacedTiles();
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr) continue;
    const float x = proxy->getPanelX();
    const float y = proxy->getPanelY();
    // The tile at index 0 sets the box outright; widening the zero box instead would always take
    // in the panel's origin.
    if (i == 0) {
      // Each tile counts with a margin of half a tile all round, so one at x = 0 spans -0.5 to 1.5
      // tile sizes.
      minX = x - 0.5f * TILE_SIZE;
      maxX = x + 1.5f * TILE_SIZE;
      minY = y - 0.5f * TILE_SIZE;
      maxY = y + 1.5f * TILE_SIZE;
    } else {
      minX = std::min(minX, x - 0.5f * TILE_SIZE);
      maxX = std::max(maxX, x + 1.5f * TILE_SIZE);
      minY = std::min(minY, y - 0.5f * TILE_SIZE);
      maxY = std::max(maxY, y + 1.5f * TILE_SIZE);
    }
  }
  const float zx = (maxX - minX) / getWidth();
  const float zy = (maxY - minY) / getHeight();
  // The larger ratio wins, so that both directions fit: a box 500 by 500 in a panel 800 by 400
  // gives 0.625 and 1.25, and 1.25 is used.
  mZoom = std::max(zx, zy);
  clampZoom();
  // The pan is added to panel points before scaling, so the negated centre of the box lands in the
  // middle of the panel.
  mPanX = -(maxX + minX) * 0.5f;
  mPanY = -(maxY + minY) * 0.5f;
}

void WiringPanel::fitLegibly() {
  zoomToFit();
  // Caps the zoom so that tiles do not shrink below a readable size. A vehicle too large for that
  // runs past the edges and has to be panned.
  mZoom = std::min(mZoom, kLegibleZoom);
}

// Fits only when the wiring state or the list of physical component IDs differs from the last fit,
// so the player's own zoom and pan survive repeated calls. Logic components are left out of the
// comparison: dropping one does not move the view.
void WiringPanel::showVehicle() {
  const WSMWiringState* ws = getWiringState();
  std::vector<int> physical;
  if (ws != nullptr) {
    // Physical components come first in the list.
    const int count = ws->getComponentCount() - ws->getLogicComponentCount();
    for (int i = 0; i < count; ++i) {
      if (const ComponentProxy* proxy = ws->getProxy(i)) physical.push_back(proxy->getID());
    }
  }
  if (ws == mFittedState && physical == mFittedComponents) return;
  mFittedState = ws;
  mFittedComponents = physical;
  fitLegibly();
}

namespace {

// The distinct values, largest first.
std::vector<float> ranks(std::vector<float> values) {
  // std::unique drops only neighbouring equals, so the sort must come first: {3, 1, 3, 2} becomes
  // {3, 2, 1}.
  std::sort(values.begin(), values.end(), [](float a, float b) { return a > b; });
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The index in the ranked list, 0 for the largest value. The exact float comparison works because
// the list holds copies of the very values looked up; a value not in it would give the list's
// size.
int rankOf(const std::vector<float>& ranked, float value) {
  return static_cast<int>(std::find(ranked.begin(), ranked.end(), value) - ranked.begin());
}

// How many tiles one step apart a side of the panel holds at the legible
// zoom, with the fit's half-tile margins.
int placesAlong(float side) {
  // The room left after the margins holds whole steps, and the number of tiles is one more: room
  // for 3.4 steps gives 4 places. The result is at least 1, which placeUnplacedTiles relies on
  // when it divides by it.
  const float room = side * WiringPanel::kLegibleZoom - 2.0f * WiringPanel::TILE_SIZE;
  const int places = static_cast<int>(room / (WiringPanel::TILE_SIZE * WiringPanel::kPlacementStep)) + 1;
  return std::max(1, places);
}

}  // namespace

void WiringPanel::placeUnplacedTiles() {
  // Sorts the tiles into those already placed, which stay where they are and block their
  // surroundings, and those that need a place. Once every tile has a position the call changes
  // nothing, so it can run on each draw and each fit.
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  // The panel position is no part of what the vehicle compiles to, so
  // placing a tile does not mark the vehicle changed.
  std::vector<ComponentProxy*> unplaced;
  std::vector<std::pair<float, float>> taken;
  std::vector<float> forward, left;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    ComponentProxy* proxy = const_cast<ComponentProxy*>(ws->getProxy(i));
    if (proxy == nullptr) continue;
    if (proxy->isPlaced()) {
      taken.emplace_back(proxy->getPanelX(), proxy->getPanelY());
      continue;
    }
    unplaced.push_back(proxy);
    forward.push_back(proxy->getX());
    left.push_back(proxy->getY());
  }
  if (unplaced.empty()) return;
  const std::vector<float> rows = ranks(forward);
  const std::vector<float> columns = ranks(left);
  const int across = placesAlong(getWidth());
  const int down = placesAlong(getHeight());
  // When the distinct rows and columns of the unplaced components fit the grid, each tile takes
  // the cell of its rank, so the panel mirrors the layout on the vehicle. Otherwise the cells are
  // filled one after another in sorted order.
  const bool asOnChassis = static_cast<int>(columns.size()) <= across && static_cast<int>(rows.size()) <= down;
  // Front rows first, then from the vehicle's left.
  std::stable_sort(unplaced.begin(), unplaced.end(), [&](const ComponentProxy* a, const ComponentProxy* b) {
    // Ranks count from the largest value, so a larger X and then a larger Y come first. The stable
    // sort keeps list order for components at the same spot.
    const int ra = rankOf(rows, a->getX()), rb = rankOf(rows, b->getX());
    return ra != rb ? ra < rb : rankOf(columns, a->getY()) < rankOf(columns, b->getY());
  });
  const float step = TILE_SIZE * kPlacementStep;
  // Two tiles overlap only when they are closer than one tile in both directions; tiles exactly
  // one tile size apart do not block each other.
  const auto isFree = [&](float x, float y) {
    return std::none_of(taken.begin(), taken.end(), [&](const std::pair<float, float>& at) {
      return std::fabs(at.first - x) < TILE_SIZE && std::fabs(at.second - y) < TILE_SIZE;
    });
  };
  for (size_t k = 0; k < unplaced.size(); ++k) {
    ComponentProxy* proxy = unplaced[k];
    // Cells are numbered row by row: with 4 across, row 1 and column 2 give 6, and 6 % 4 = 2 and 6
    // / 4 = 1 lead back to column and row.
    int place = asOnChassis ? rankOf(rows, proxy->getX()) * across + rankOf(columns, proxy->getY())
                            : static_cast<int>(k);
    // If the wanted cell is blocked, the search starts over at cell 0 and takes the first free
    // one. It is bounded: after cells 0 to 999 the last one tried is used even if it is blocked.
    for (int tries = 0; !isFree((place % across) * step, (place / across) * step) && tries < 1000; ++tries) {
      place = tries;
    }
    const float x = (place % across) * step;
    const float y = (place / across) * step;
    proxy->setPanelPosition(x, y);
    // The new tile blocks its place for the tiles still to come, so two components of equal rank
    // do not end up on one cell.
    taken.emplace_back(x, y);
  }
}

// --- tiles by name and ID ---

std::string WiringPanel::tileName(int id) { return kTilePrefix + std::to_string(id); }

// Returns -1 for a name without the prefix, such as the panel's own. Only kTileDigits characters
// after the prefix are read, and strtol yields 0 when they hold no number. Tiles and wire tags
// share this form of name, so the ID alone does not tell which of the two is meant.
int WiringPanel::idFromTileName(const std::string& name) {
  if (name.size() < kTilePrefixLength || name.compare(0, kTilePrefixLength, kTilePrefix) != 0) return -1;
  const std::string digits = name.substr(kTilePrefixLength, kTileDigits);
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

int WiringPanel::indexOfComponentID(int id) const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return -1;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy != nullptr && proxy->getID() == id) return i;
  }
  return -1;
}

int WiringPanel::indexOfWireID(int id) const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return -1;
  for (int i = 0; i < ws->getWireCount(); ++i) {
    if (ws->getWire(i).getID() == id) return i;
  }
  return -1;
}

ComponentProxy* WiringPanel::componentWithID(int id) {
  const int index = indexOfComponentID(id);
  // An index other than -1 proves that the state was not null, so it is used here without another
  // check. The search goes through const access, and the writable getter is called only for a
  // match.
  return index == -1 ? nullptr : getWiringState()->getProxy(index);
}

LogicalWire* WiringPanel::wireWithID(int id) {
  const int index = indexOfWireID(id);
  return index == -1 ? nullptr : &getWiringState()->getWire(index);
}

const ComponentProxy* WiringPanel::getComponentByID(int id) const {
  const WSMWiringState* ws = getWiringState();
  return ws != nullptr ? ws->getProxyByID(id) : nullptr;
}

ComponentProxy* WiringPanel::componentFromTileName(const std::string& name) {
  const int id = idFromTileName(name);
  return id == -1 ? nullptr : componentWithID(id);
}

LogicalWire* WiringPanel::wireFromTileName(const std::string& name) {
  const int id = idFromTileName(name);
  return id == -1 ? nullptr : wireWithID(id);
}

int WiringPanel::componentIndexFromTileName(const std::string& name) const {
  const int id = idFromTileName(name);
  return id == -1 ? -1 : indexOfComponentID(id);
}

int WiringPanel::wireIndexFromTileName(const std::string& name) const {
  const int id = idFromTileName(name);
  return id == -1 ? -1 : indexOfWireID(id);
}

// The panel answers to its own name and to the names of its tiles and wire tags. Those are not
// components of their own, so events sent to them must be routed here.
bool WiringPanel::matchesName(const std::string& name) const {
  if (namesEqual(name, getName())) return true;
  // Looked up read-only: routing an event to a tile changes nothing.
  return componentIndexFromTileName(name) != -1 || wireIndexFromTileName(name) != -1;
}

ConsoleComponent* WiringPanel::componentWithName(const std::string& name) {
  if (ErrorLog::isEnabled(kNameTraceLetter)) {
    ErrorLog::printString("WiringPanel::componentWithName(" + name + ") contains the requested name");
  }
  return matchesName(name) ? this : nullptr;
}

ConsoleComponent* WiringPanel::componentWithNameConst(const std::string& name) { return componentWithName(name); }

// A wire needs a source with at least one event and a destination with a writable property. The
// type is written only on success; callers that just ask may pass null.
bool WiringPanel::canWire(const ComponentProxy& source, const ComponentProxy& dest, char* type) {
  if (source.getNumEvents() <= 0 || !dest.hasWritableProperty()) return false;
  if (type != nullptr) *type = LogicalWire::kSet;
  return true;
}

// Finds what lies under a GUI point and sets the matching help text on the way. The panel's bounds
// are tested first, because guiToPanel then overwrites x and y. Tags come before tiles, so a tag
// lying over a tile can be picked, and both lists are searched from the end so that of overlapping
// tiles the one drawn last is found.
std::string WiringPanel::componentAt(float x, float y) {
  // Emptied first, so that no text from an earlier tile remains when the point is outside the
  // panel.
  setQuickHelp(std::string());
  if (ConsoleComponent::componentAt(x, y).empty()) return std::string();
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return getName();
  guiToPanel(x, y);
  for (int i = ws->getWireCount() - 1; i >= 0; --i) {
    const LogicalWire& wire = ws->getWire(i);
    // Wires that do not match the current wire colour are not drawn and so must not be hit.
    if (!wire.matchesWireColor(mWireColor)) continue;
    const ComponentProxy* source = ws->getProxyByID(wire.getSourceCompID());
    const ComponentProxy* dest = ws->getProxyByID(wire.getDestCompID());
    if (source == nullptr || dest == nullptr) continue;
    const int id = wireTagContainsPoint(wire, *source, *dest, x, y);
    if (id != 0) {
      setQuickHelp(wire.getWireDescription());
      return tileName(id);
    }
  }
  for (int i = ws->getComponentCount() - 1; i >= 0; --i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr) continue;
    const int id = tileContainsPoint(*proxy, x, y);
    if (id != 0) {
      setQuickHelp(proxy->getDescriptionText());
      return tileName(id);
    }
  }
  // Tiles the player moved far apart can lie beyond the edges.
  setQuickHelp(kBackgroundHelp);
  return getName();
}

// The wiring panel's drawing: wires, then their tags, then the tiles, then
// the feedback of a drag in progress, all in the panel's view and clipped
// to its rectangle; and one tile for the drag cursor of a logic brick.
namespace {

constexpr float kUnclipped = 100000.0f;
constexpr float kFeedbackWidth = 20.0f;
constexpr float kOutlinePixelsAtZoom1 = 2.0f;

// The two points of the new-wire feedback, reused frame after frame.
std::vector<math::Point>& feedbackLine() {
  static std::vector<math::Point> points(2);
  return points;
}

}  // namespace

void WiringPanel::drawSelf() {
  enableClipping();
  pushViewTransform();
  const WSMWiringState* ws = getWiringState();
  if (ws != nullptr) {
    // The lists are refilled on each frame, since components and wires can come and go between
    // frames. Null components stay in, and the users of the list check for them.
    mDrawComponents.clear();
    for (int i = 0; i < ws->getComponentCount(); ++i) mDrawComponents.push_back(ws->getProxy(i));
    // The tag position is not part of the vehicle: placing tags changes
    // nothing that is saved.
    mDrawWires.clear();
    for (int i = 0; i < ws->getWireCount(); ++i) mDrawWires.push_back(const_cast<LogicalWire*>(&ws->getWire(i)));
    // Has to precede the drawing, because each tag's centre is read from the position set here.
    // All wires take part, including those the colour filter hides, so tags do not jump when the
    // filter changes.
    mPlacer.placeTags(mDrawWires, mDrawComponents);
    // Two full passes, lines and then tags, so that no wire runs across another wire's tag.
    drawWires(*ws, false);
    drawWires(*ws, true);
    placeUnplacedTiles();
    const float w = getWidth();
    const float h = getHeight();
    for (const ComponentProxy* proxy : mDrawComponents) {
      if (proxy == nullptr) continue;
      if (!proxy->isPlaced()) ErrorLog::suspend("WiringPanel.cpp", __LINE__, "curProxy->isPlacementValid()");
      drawComponentTile(*proxy, -w, -h, w, h, 1.0f, getAlpha());
    }
    drawFeedback();
  }
  disableClipping();
  popViewTransform();
}

// Draws either the lines or the tags of the wires that match the current colour. The first pass
// skips a selected wire and remembers its index; the second draws only that one.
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
    // With nothing selected the second pass would draw nothing.
    if (selected == -1) break;
  }
  // drawSelf calls this twice per frame, so only the call for the lines reports; otherwise each
  // missing component would be printed twice.
  if (missing > 0 && !tags) {
    ErrorLog::printError("WiringPanel::drawSelf: false failed: %d wire(s) name a component that is not there\n",
                         missing);
  }
}

// Shows what a drop would do now, by the same tests as completeTileDrag: over the background or
// the dragged tile itself it is a move, over another tile a new wire. The two must change
// together. When a wire is not possible, nothing is drawn.
void WiringPanel::drawFeedback() {
  if (mDragMode == kTileDrag) {
    if (indexOfComponentID(mDragTargetID) == -1 || mDragTargetID == mDragSourceID) {
      drawMoveFeedback();
    } else if (getNumSelectedComponents() == 1) {
      const ComponentProxy* source = getComponentByID(mDragSourceID);
      const ComponentProxy* dest = getComponentByID(mDragTargetID);
      if (source == nullptr) ErrorLog::suspend("WiringPanel.cpp", __LINE__, "sourceProxy");
      if (dest == nullptr) ErrorLog::suspend("WiringPanel.cpp", __LINE__, "destProxy");
      if (source != nullptr && dest != nullptr && canWire(*source, *dest)) drawNewWireFeedback();
    }
  } else if (mDragMode == kRubberBand) {
    drawRubberBand();
  }
}

// Grows with mZoom and is cut to a whole number: at zoom 1.75 it is 3.5 and becomes 3.
int WiringPanel::feedbackLineWidth() const { return static_cast<int>(kOutlinePixelsAtZoom1 * mZoom); }

// Outlines every selected tile at its place plus the drag so far. The tiles themselves stay put
// until completeTileDrag adds the same offset.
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
    drawer.drawRectangle(x, y, x + TILE_SIZE, y + TILE_SIZE, mFeedbackColor, false, feedbackLineWidth());
  }
}

void WiringPanel::drawNewWireFeedback() {
  std::vector<math::Point>& points = feedbackLine();
  points[0] = math::Point(mDragStartX, 0.0f, mDragStartY);
  // The view scales by 1 / mZoom, so multiplying by mZoom cancels it; the half is there because
  // drawLines takes half the width.
  points[1] = math::Point(mDragCurrentX, 0.0f, mDragCurrentY);
  // 20 GUI units wide on screen at any zoom.
  GuiDrawer().drawLines(points, mFeedbackColor, false, kFeedbackWidth * mZoom * 0.5f, false, nullptr);
}

void WiringPanel::drawRubberBand() {
  GuiDrawer().drawRectangle(mDragCurrentX, mDragCurrentY, mDragStartX, mDragStartY, mFeedbackColor, false,
                            feedbackLineWidth());
}

// Draws one tile outside the panel's own drawing, for the drag cursor. The panel's position is
// therefore added here, and no clip planes are set, so the tile shows beyond the panel too. The
// shift by half a tile centres it on its position.
void WiringPanel::drawTileAt(const ComponentProxy& proxy, float alpha) {
  graphics::GLCalls& gl = graphics::glCalls();
  const math::Point& at = getPosition().point();
  gl.glPushMatrix();
  gl.glTranslatef(at.x, 0.0f, at.z);
  pushViewTransform();
  gl.glTranslatef(-0.5f * TILE_SIZE, 0.0f, -0.5f * TILE_SIZE);
  drawComponentTile(proxy, -kUnclipped, -kUnclipped, kUnclipped, kUnclipped, 1.0f, alpha);
  popViewTransform();
  gl.glPopMatrix();
}

LogBrickDrawCursorFunctor::LogBrickDrawCursorFunctor(const LogicalProxy& component)
    : mComponent(component),
      mPanel(ComponentTree::getInstance()->crucialComponentPtrWithName<WiringPanel>(LogCompBrick::kPanelName)) {}

void LogBrickDrawCursorFunctor::draw(float x, float y) {
  if (mPanel == nullptr) return;
  // Works on a copy, so the position under the pointer is not written into the component being
  // dragged.
  LogicalProxy copy(mComponent);
  mPanel->guiToPanel(x, y);
  copy.setPanelPosition(x, y);
  mPanel->drawTileAt(copy, 1.0f);
}

// The wiring panel's input: presses and clicks that select, left drags that
// move tiles, draw a new wire or span a rubber band, right drags that pan,
// the drop of a logic brick, the Delete key and the zoom events; and the
// end of a tile drag, which moves the selected tiles or makes a wire.
namespace {

constexpr int kDeleteKey = 127;
constexpr int kKeypadPeriod = 266;
constexpr const char* kFirstWireName = "Wire1";

// The kind travels in the event's i field for the whole drag. It is how the handlers tell a drag
// inside the panel, a pan and a logic brick from outside apart.
Event dragTemplate(int kind) {
  Event payload(EvNop);
  payload.i = kind;
  return payload;
}

}  // namespace

bool WiringPanel::onBackground(const std::string& target) const { return namesEqual(target, getName()); }

// Takes events aimed at the panel, a tile or a tag, and hands all others to handleOtherEvent. The
// modifier keys are noted before that split, because selectComponent and applyRubberBand read them
// later, when the selection change is confirmed.
bool WiringPanel::handleComponentEvent(const Event& event) {
  mShiftDown = (event.mod & Event::kModShift) != 0;
  mCtrlDown = (event.mod & Event::kModControl) != 0;
  if (!matchesName(event.target)) return handleOtherEvent(event);
  switch (event.type) {
    case EvMouseDownLeft:
      press(event);
      return false;
    case EvMouseClickLeft:
      click(event);
      return false;
    case EvMouseClickRight:
      if (mZoomMode) zoomOut();
      return false;
    case EvMouseDragLeftStart:
      startLeftDrag(event);
      return true;
    case EvMouseDragLeftQueryDrop:
      moveLeftDrag(event);
      return false;
    case EvMouseDragLeftComplete:
      return completeLeftDrag(event);
    case EvMouseDragLeftCancel:
      // A cancelled rubber band still selects what it spans; a cancelled tile drag moves nothing.
      if (mDragMode == kRubberBand) requestSelectionChange(kApplyRubberBand, -1);
      mDragMode = kNoDrag;
      return false;
    case EvMouseDragRightStart:
      startPan(event);
      return true;
    case EvMouseDragRightQueryDrop:
      if (event.i == EvWiringPanelPan) stepPan(event);
      return false;
    default:
      return false;
  }
}

bool WiringPanel::handleOtherEvent(const Event& event) {
  switch (event.type) {
    case EvStartWiringZoom:
      mZoomMode = true;
      return true;
    case EvStopWiringZoom:
      mZoomMode = false;
      return true;
    case EvPhysicalComponentAdded:
    case EvWiringZoomToFit:
      fitLegibly();
      return false;
    case EvWiringZoomIn:
      zoomIn();
      return false;
    case EvWiringZoomOut:
      zoomOut();
      return false;
    case EvKeyPress: {
      const bool numLock = (event.mod & Event::kModNumLock) != 0;
      // With Num Lock off the keypad's period key acts as Delete. The panel must have the focus,
      // so that deleting text in another field does not delete tiles.
      if (hasFocus() && (event.i == kDeleteKey || (event.i == kKeypadPeriod && !numLock))) {
        requestSelectionChange(kDeleteSelection, idFromTileName(event.target));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Selects on the press, before it is known whether a drag follows, so a drag that starts on an
// unselected tile can already act on it. The background is left to click or the rubber band.
void WiringPanel::press(const Event& event) {
  if (onBackground(event.target) || mZoomMode) return;
  const int id = idFromTileName(event.target);
  if (componentIndexFromTileName(event.target) != -1) {
    const ComponentProxy* tile = getComponentByID(id);
    // Without modifiers a press on a selected tile keeps the selection, so
    // that a drag takes all of it along.
    if (!mShiftDown && !mCtrlDown && tile != nullptr && tile->isSelected()) return;
    requestSelectionChange(kSelectComponent, id);
  } else if (wireIndexFromTileName(event.target) != -1) {
    requestSelectionChange(kSelectWire, id);
  }
}

void WiringPanel::click(const Event& event) {
  if (mZoomMode) {
    zoomIn();
    return;
  }
  if (onBackground(event.target)) {
    requestSelectionChange(kClearSelection, -1);
    return;
  }
  // With a modifier the press has already made the change; requesting it again here would toggle
  // the tile back under Control.
  if (mShiftDown || mCtrlDown) return;
  if (componentIndexFromTileName(event.target) == -1) return;
  const int id = idFromTileName(event.target);
  const ComponentProxy* tile = getComponentByID(id);
  // Completes what press put off: clicking one tile of a larger selection without dragging narrows
  // the selection to that tile.
  if (tile != nullptr && tile->isSelected()) requestSelectionChange(kSelectComponent, id);
}

// Keeps the start in panel units, the same units as the tiles, so later differences can be added
// to tile positions directly. On the background the source ID is -1 and the drag becomes a rubber
// band.
void WiringPanel::startLeftDrag(const Event& event) {
  mDragStartX = static_cast<float>(event.x);
  mDragStartY = static_cast<float>(event.y);
  pixelsToPanel(mDragStartX, mDragStartY);
  mDragSourceID = idFromTileName(event.target);
  mDragCurrentX = mDragStartX;
  mDragCurrentY = mDragStartY;
  // Starting with the source as target makes a drop without any movement count as a move by zero
  // and not as a wire.
  mDragTargetID = mDragSourceID;
  DragHelper::getInstance()->startValidDrag(event.target, dragTemplate(EvWiringPanelDrag));
  if (onBackground(event.target)) {
    mDragMode = kRubberBand;
    post(EvWiringStartRubberBandDragUI);
  } else {
    mDragMode = kTileDrag;
    post(EvWiringStartTileDragUI, static_cast<int>(mDragStartX), static_cast<int>(mDragStartY));
  }
}

// Follows two kinds of drag. One began in startLeftDrag and only updates the end point and the
// target; the other carries a logic brick from outside, so its mode is set here when it first
// reaches the panel.
void WiringPanel::moveLeftDrag(const Event& event) {
  if (event.i == EvWiringPanelDrag) {
    DragHelper::getInstance()->setCurrentDropTarget(event.target);
    mDragCurrentX = static_cast<float>(event.x);
    mDragCurrentY = static_cast<float>(event.y);
    pixelsToPanel(mDragCurrentX, mDragCurrentY);
    mDragTargetID = idFromTileName(event.target);
    if (mDragMode == kRubberBand) post(EvWiringRubberBandDragUI);
  } else if (event.i == EvDragComponentTile) {
    DragHelper::getInstance()->setCurrentDropTarget(getName());
    mDragCurrentX = static_cast<float>(event.x);
    mDragCurrentY = static_cast<float>(event.y);
    pixelsToPanel(mDragCurrentX, mDragCurrentY);
    // The dropped tile is centred on the pointer, as the drag cursor shows it.
    mDragCurrentX -= 0.5f * TILE_SIZE;
    mDragCurrentY -= 0.5f * TILE_SIZE;
    mDragMode = kDroppingLogic;
  }
}

bool WiringPanel::completeLeftDrag(const Event& event) {
  if (event.i == EvWiringPanelDrag) {
    // The mode is already cleared after a cancel, so a completion that still arrives is ignored.
    if (mDragMode == kNoDrag) return false;
    if (mDragMode == kTileDrag) {
      completeTileDrag();
    } else if (mDragMode == kRubberBand) {
      requestSelectionChange(kApplyRubberBand, -1);
      post(EvWiringFinishRubberBandDragUI);
    }
    mDragMode = kNoDrag;
    return true;
  }
  if (event.i == EvDragComponentTile) {
    dropLogicComponent(event);
    return true;
  }
  return false;
}

void WiringPanel::dropLogicComponent(const Event& event) {
  // Cleared before any check, so that each early return below leaves the drag ended.
  mDragMode = kNoDrag;
  // A holo box may have refilled while the brick was dragged: a name that
  // no longer names a logic brick is refused, and the game goes on.
  LogCompBrick* brick = dynamic_cast<LogCompBrick*>(ComponentTree::getInstance()->findComponent(event.s));
  if (brick == nullptr) {
    ErrorLog::printError("WiringPanel::handleComponentEvent(): no logic brick named %s, drop ignored.\n",
                         event.s.c_str());
    return;
  }
  // The brick keeps its own proxy and can be dragged again; the new ID keeps its copies apart.
  LogicalProxy copy = *brick->getLogicalProxy();
  copy.assignNewID();
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) {
    // No wiring screen is open to hold the component.
    ErrorLog::suspend("WiringPanel.cpp", __LINE__, "ws");
    return;
  }
  // Position and selection go to the stored component that the state returns, not to the local
  // copy, which ends with this method.
  LogicalProxy* stored = ws->addLogicComponent(copy);
  stored->setPanelPosition(mDragCurrentX, mDragCurrentY);
  requestSelectionChange(kSelectComponent, stored->getID());
  Event added(EvLogicalComponentAdded);
  ConstructionMatchHost::current().fillComponentEvent(added, copy, true);
  sendEvent(added, false);
  post(EvGoManagerChangeNotify);
  post(EvWiringDropLogicalCompUI);
  // The Delete key works only with the focus, so the new component can be removed at once.
  takeFocus();
}

// Keeps the start twice: in screen pixels, where the pointer is put back after each step, and in
// panel units, from which the movement is measured.
void WiringPanel::startPan(const Event& event) {
  mPanStartScreenX = static_cast<float>(event.x);
  mPanStartScreenY = static_cast<float>(event.y);
  mDragStartX = mPanStartScreenX;
  mDragStartY = mPanStartScreenY;
  pixelsToPanel(mDragStartX, mDragStartY);
  mDragCurrentX = mDragStartX;
  mDragCurrentY = mDragStartY;
  DragHelper::getInstance()->startValidDrag(event.target, dragTemplate(EvWiringPanelPan));
  mDragMode = kPanning;
}

void WiringPanel::stepPan(const Event& event) {
  DragHelper::getInstance()->setCurrentDropTarget(getName());
  float cx = static_cast<float>(event.x);
  float cy = static_cast<float>(event.y);
  pixelsToPanel(cx, cy);
  // Changing the pan by dx changes the panel coordinate of a fixed screen point by -dx, so the
  // start is moved along. With the start at 100 and the pointer at 130, the pan grows by 30 and
  // the start becomes 70. The pointer, put back, then also reads 70, and the next step begins at
  // zero.
  const float dx = cx - mDragStartX;
  const float dy = cy - mDragStartY;
  mPanX += dx;
  mPanY += dy;
  mDragStartX -= dx;
  mDragStartY -= dy;
  // The pointer goes back to where the button went down, so a pan is not
  // stopped by the edge of the screen.
  SDLMouse::getInstance()->warpTo(static_cast<int>(mPanStartScreenX), static_cast<int>(mPanStartScreenY));
}

// Ends a tile drag in one of three ways: the selected tiles move, a wire is made, or a failure
// event is posted. The checks for a wire run in order and change nothing until all of them have
// passed.
void WiringPanel::completeTileDrag() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) {
    post(EvWiringFailedTileDragUI);
    return;
  }
  if (indexOfComponentID(mDragTargetID) == -1 || mDragTargetID == mDragSourceID) {
    // All selected tiles get the same offset, so their arrangement is kept.
    const float dx = mDragCurrentX - mDragStartX;
    const float dy = mDragCurrentY - mDragStartY;
    for (int i = 0; i < ws->getComponentCount(); ++i) {
      ComponentProxy* proxy = ws->getProxy(i);
      if (proxy != nullptr && proxy->isSelected()) {
        proxy->setPanelPosition(proxy->getPanelX() + dx, proxy->getPanelY() + dy);
      }
    }
    post(EvWiringCompletedTileMoveUI, static_cast<int>(mDragCurrentX), static_cast<int>(mDragCurrentY));
    return;
  }
  // A wire has one source, so dropping a group of tiles on another tile is refused.
  if (getNumSelectedComponents() != 1) {
    post(EvWiringFailedTileDragUI);
    return;
  }
  ComponentProxy* source = componentWithID(mDragSourceID);
  ComponentProxy* dest = componentWithID(mDragTargetID);
  if (source == nullptr || dest == nullptr) {
    reportFailed("completeTileDrag", source == nullptr ? "sourceProxy" : "destProxy");
    post(EvWiringFailedTileDragUI);
    return;
  }
  char type = LogicalWire::kSet;
  if (!canWire(*source, *dest, &type)) {
    post(EvWiringFailedTileDragUI);
    return;
  }
  makeNewWire(*ws, *source, *dest, type);
}

// Builds the wire from where the drag began and ended. The caller has already checked both
// components and that they can be wired.
void WiringPanel::makeNewWire(WSMWiringState& ws, ComponentProxy& source, ComponentProxy& dest, char type) {
  LogicalWire* wire = ws.addWire(mDragSourceID, mDragTargetID, type);
  // The pulse in drawWire counts from this time on the same clock, so a new wire starts with a
  // pulse.
  wire->setCTime(wiring_drawing::clock().getMillisecondsSinceStart());
  // The ends are stored relative to their tiles, so a wire follows when a tile moves: a drop at
  // 620 on a tile at 500 is kept as 120.
  const float destX = mDragCurrentX - dest.getPanelX();
  const float destY = mDragCurrentY - dest.getPanelY();
  wire->setEndPoints(mDragStartX - source.getPanelX(), mDragStartY - source.getPanelY(), destX, destY);
  wire->setName(ws.makeUniqueWireName(kFirstWireName));
  wire->setWireColor(mWireColor);
  // The built-in choices come first and the rules second, so a rule can replace a built-in choice.
  // Both run before the description is spoken below.
  WireDefaults::applyBuiltInChoices(*wire, source, dest);
  wireDefaults().applyRules(*wire, source, dest);
  requestSelectionChange(kSelectWire, wire->getID());
  post(EvWiringCompletedNewWireUI, static_cast<int>(destX), static_cast<int>(destY));
  CommandConsole::say(wire->getWireDescription());
}

// The wiring panel's selection: the selected flags of the current vehicle's
// components and wires, changed in two steps (the panel requests, the wiring
// screen confirms after writing its inspector back), deleted, and announced.
void WiringPanel::post(int type, int x, int y) {
  Event event(type);
  event.x = x;
  event.y = y;
  sendEvent(event, false);
}

int WiringPanel::getNumSelectedComponents() const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy != nullptr && proxy->isSelected()) ++count;
  }
  return count;
}

// At most one wire should be selected, which selectWire ensures by clearing the others. Two or
// more are reported but still count as selected.
bool WiringPanel::isWireSelected() const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return false;
  int count = 0;
  for (int i = 0; i < ws->getWireCount(); ++i) {
    if (ws->getWire(i).isSelected()) ++count;
  }
  if (count >= 2) reportFailed("isWireSelected", "ct<2");
  return count > 0;
}

// A wire and components are not meant to be selected together, since selecting either clears the
// other. The mixed case is reported and has its own result.
int WiringPanel::getSelectionType() {
  const int components = getNumSelectedComponents();
  const bool wire = isWireSelected();
  if (!wire) {
    if (components == 0) return kSelectedNothing;
    return components == 1 ? kSelectedOneComponent : kSelectedComponents;
  }
  if (components == 0) return kSelectedWire;
  reportFailed("getSelectionType", "false");
  return kSelectedComponentsAndWire;
}

LogicalWire* WiringPanel::getSelectedWire() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return nullptr;
  if (!isWireSelected()) {
    reportFailed("getSelectedWire", "isWireSelected()");
    return nullptr;
  }
  // Searches through a const view and takes writable access only to the wire it returns, as the
  // other lookups do.
  const WSMWiringState& view = *ws;
  for (int i = 0; i < view.getWireCount(); ++i) {
    if (view.getWire(i).isSelected()) return &ws->getWire(i);
  }
  return nullptr;
}

ComponentProxy* WiringPanel::getSelectedComponent() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr || getNumSelectedComponents() != 1) return nullptr;
  const WSMWiringState& view = *ws;
  for (int i = 0; i < view.getComponentCount(); ++i) {
    const ComponentProxy* proxy = view.getProxy(i);
    if (proxy != nullptr && proxy->isSelected()) return ws->getProxy(i);
  }
  return nullptr;
}

bool WiringPanel::replaceSelectedWire(const LogicalWire& wire) {
  WSMWiringState* ws = getWiringState();
  LogicalWire* selected = ws != nullptr && isWireSelected() ? getSelectedWire() : nullptr;
  if (selected == nullptr) {
    reportFailed("replaceSelectedWire", "false");
    return false;
  }
  *selected = wire;
  // The copy brings its name along, and that name would count as taken when a unique one is
  // sought. The temporary name frees it, so an unchanged Wire3 can stay Wire3.
  selected->setName(kTemporaryName);
  selected->setName(ws->makeUniqueWireName(wire.getName()));
  return true;
}

bool WiringPanel::replaceSelectedComponent(const ComponentProxy& proxy) {
  CSSWiringState* css = getComponentState();
  ComponentProxy* selected = css != nullptr ? getSelectedComponent() : nullptr;
  if (selected == nullptr) {
    reportFailed("replaceSelectedComponent", "false");
    return false;
  }
  // The typed name becomes an identifier: a name with blanks would break
  // the component events that carry it, and with them the totals.
  std::string wanted = proxy.getName();
  ICECompiler::makeIdentifier(wanted);
  *selected = proxy;
  // As with a wire, the component must not hold the wanted name itself while a unique one is made
  // from it.
  selected->setName(kTemporaryName);
  selected->setName(css->makeUniqueComponentName(selected->getClassName(), wanted));
  return true;
}

// There is room for one request: a newer one replaces an older one that is not confirmed yet.
// Nothing is selected or deleted until confirmSelectionChange runs.
void WiringPanel::requestSelectionChange(int kind, int id) {
  mDesiredSelection = kind;
  mDesiredSelectionID = id;
  post(EvRequestChangeWiringSelection);
}

// Carries out the pending request with the modifier keys and drag points as they are now, not as
// they were when it was made.
void WiringPanel::confirmSelectionChange() {
  switch (mDesiredSelection) {
    case kSelectComponent:
      selectComponent(mDesiredSelectionID);
      break;
    case kSelectWire:
      selectWire(mDesiredSelectionID);
      break;
    case kApplyRubberBand:
      applyRubberBand();
      break;
    case kClearSelection:
      deselectAllComponents();
      deselectAllWires();
      break;
    case kDeleteSelection:
      deleteSelection();
      break;
    default:
      ErrorLog::printError(
          "WiringPanel::confirmSelectionChange called with no desired selection (getting called more than once per "
          "RequestChangeWiringSelection event, maybe?)\n");
      break;
  }
  // Clearing the request makes a second confirmation of the same event land in the default branch.
  // The selection is announced in every case.
  mDesiredSelection = kNothingPending;
  mDesiredSelectionID = -1;
  announceSelection();
}

void WiringPanel::clearSelection() {
  mDesiredSelection = kClearSelection;
  mDesiredSelectionID = -1;
  sendEvent(Event(EvRequestChangeWiringSelection), true);
  announceSelection();
}

// Control toggles the tile, Shift adds it, and without either it becomes the only one; Control
// wins when both are held. Wires are deselected first, even when the ID turns out to be unknown.
void WiringPanel::selectComponent(int id) {
  deselectAllWires();
  ComponentProxy* tile = componentWithID(id);
  if (tile == nullptr) {
    reportFailed("selectComponent", "curTile != NULL");
    return;
  }
  if (mCtrlDown) {
    tile->setSelected(!tile->isSelected());
  } else if (mShiftDown) {
    tile->setSelected(true);
  } else {
    deselectAllComponents();
    tile->setSelected(true);
  }
}

// Everything is cleared before the lookup, so an unknown ID leaves nothing selected.
void WiringPanel::selectWire(int id) {
  deselectAllWires();
  deselectAllComponents();
  LogicalWire* link = wireWithID(id);
  if (link == nullptr) {
    reportFailed("selectWire", "link != NULL");
    return;
  }
  link->setSelected(true);
}

// A band can be drawn in any direction, so its corners are put in order first. Only tiles wholly
// inside count. Shift adds them to the selection and Control toggles them; without either the old
// selection goes.
void WiringPanel::applyRubberBand() {
  if (!mShiftDown && !mCtrlDown) deselectAllComponents();
  selectComponentsInRect(std::min(mDragStartX, mDragCurrentX), std::min(mDragStartY, mDragCurrentY),
                         std::max(mDragStartX, mDragCurrentX), std::max(mDragStartY, mDragCurrentY), false,
                         mCtrlDown);
  deselectAllWires();
}

void WiringPanel::deselectAllComponents() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    if (ComponentProxy* proxy = ws->getProxy(i)) proxy->setSelected(false);
  }
}

void WiringPanel::deselectAllWires() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  for (int i = 0; i < ws->getWireCount(); ++i) ws->getWire(i).setSelected(false);
}

void WiringPanel::selectComponentsInRect(float x1, float y1, float x2, float y2, bool overlap, bool toggle) {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr || !tileInRect(*proxy, x1, y1, x2, y2, overlap)) continue;
    proxy->setSelected(toggle ? !proxy->isSelected() : true);
  }
}

void WiringPanel::deleteSelection() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  if (isWireSelected()) {
    for (int i = 0; i < ws->getWireCount();) {
      LogicalWire& wire = ws->getWire(i);
      if (wire.isSelected()) {
        // The index stays, because the next wire moves up into the freed place; stepping on would
        // skip it.
        ws->removeWire(&wire);
      } else {
        ++i;
      }
    }
  } else if (getNumSelectedComponents() > 0) {
    const WSMWiringState& view = *ws;
    // One physical component in the selection is enough to keep all of it: nothing is removed
    // then, not even the logic components.
    bool onlyLogic = true;
    for (int i = 0; i < view.getComponentCount(); ++i) {
      const ComponentProxy* proxy = view.getProxy(i);
      if (proxy != nullptr && proxy->isSelected() && dynamic_cast<const LogicalProxy*>(proxy) == nullptr) {
        onlyLogic = false;
      }
    }
    if (onlyLogic) {
      // The IDs are collected first and removed afterwards, since removing shifts the list being
      // walked. Each event is filled while its component still exists.
      std::vector<int> removed;
      for (int i = 0; i < view.getComponentCount(); ++i) {
        const ComponentProxy* proxy = view.getProxy(i);
        if (proxy == nullptr || !proxy->isSelected()) continue;
        removed.push_back(proxy->getID());
        Event event(EvLogicalComponentRemoved);
        ConstructionMatchHost::current().fillComponentEvent(event, *proxy, false);
        sendEvent(event, false);
      }
      for (int id : removed) removeLogicalComponent(id);
    }
  }
  EventDispatcher::addEvent(Event(EvWiringDeletedCompsUI));
  post(EvGoManagerChangeNotify);
}

void WiringPanel::removeLogicalComponent(int id) {
  WSMWiringState* ws = getWiringState();
  const LogicalProxy* proxy = ws != nullptr ? dynamic_cast<const LogicalProxy*>(ws->getProxyByID(id)) : nullptr;
  if (proxy == nullptr) {
    reportFailed("removeLogicalComponent", "prox != NULL");
    return;
  }
  // Works from a copy, because removal ends the stored component that the pointer refers to.
  const LogicalProxy gone = *proxy;
  ws->removeLogicComponent(gone);
}

// Gathers the selection from two sources: physical components from the component state, logic
// components and wires from the wiring state. Without either state nothing is sent.
void WiringPanel::announceSelection() {
  CSSWiringState* css = getComponentState();
  if (css == nullptr) return;
  std::string physical;
  for (int i = 0; i < css->getPlacedComponentCount(); ++i) {
    const PhysicalProxy* proxy = css->getPlacedComponent(i);
    if (proxy == nullptr) {
      reportFailed("announceSelection", "currentProxy");
      continue;
    }
    if (proxy->isSelected()) physical += std::to_string(proxy->getID()) + " ";
  }
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) {
    reportFailed("announceSelection", "ws");
    return;
  }
  std::string logic;
  for (int i = 0; i < ws->getLogicComponentCount(); ++i) {
    const LogicalProxy* proxy = ws->getLogicProxy(i);
    if (proxy == nullptr) {
      reportFailed("announceSelection", "currentProxy");
      continue;
    }
    if (proxy->isSelected()) logic += std::to_string(proxy->getID()) + " ";
  }
  std::string wires;
  for (int i = 0; i < ws->getWireCount(); ++i) {
    const LogicalWire& wire = ws->getWire(i);
    if (wire.isSelected()) wires += wire.getName() + " ";
  }
  if (physical.empty() && logic.empty() && wires.empty()) {
    post(EvWiringSelectionClearedNotify);
    return;
  }
  Event event(EvWiringSelectionNotify);
  // Component 12, logic components 40 and 41 and Wire1 give ": 12 : 40 41 : Wire1 ".
  // WiringPIP::onSelection splits this at the colons and blanks and expects three sections, so the
  // form must be changed in both places.
  event.s = ": " + physical + ": " + logic + ": " + wires;
  sendEvent(event, false);
}
