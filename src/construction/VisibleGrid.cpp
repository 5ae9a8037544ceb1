/*
 * Draws the attach-point grids of the current vehicle and turns mouse events into selecting,
 * moving, placing and deleting components. Pointer positions go from pixels to GUI units to grid
 * coordinates before the wiring state is asked, and drawing converts the other way. A move takes
 * its component off the wiring state at the drag start and keeps a copy in mPickedUp until a drop
 * places it or putBackPickedUp restores it. mMoving lasts from that start to the first complete or
 * cancel event, so a complete event that finds it false is a drop to be placed here.
 */
#include "construction/VisibleGrid.h"

#include "construction/ConstructionMatchHost.h"
#include "construction/DragCursor.h"
#include "construction/HoloBoxBrick.h"
#include "construction/PhysCompBrick.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "gui/CommandConsole.h"
#include "gui/DragHelper.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/Position.h"
#include "util/XMsg.h"
#include "wiring/APGrid.h"
#include "wiring/APGridList.h"
#include "wiring/AttachPointSet.h"
#include "wiring/CSSWiringState.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"

#include <vector>

namespace construction {

namespace {

// The alpha of both colours is a placeholder: drawSelf replaces it with the component's current
// alpha before drawing.
const Color kGridColor(0, 0, 255, 255);
const Color kHoveredColor(0, 255, 255, 255);

// The one list every outline is built in: drawing allocates nothing per cell.
// The footprint drawn each frame of a drag, kept so that its cells are not
// allocated anew.
APGridList::Footprint& shownFootprint() {
  // Created on first use and never deleted, so no destructor runs for it at exit. The caller
  // shares this one object and must finish with its cells before the next footprint is computed.
  static APGridList::Footprint* const footprint = new APGridList::Footprint;
  return *footprint;
}

std::vector<math::Point>& outlinePoints() {
  // Shared by drawSquare and the facing line of drawComponentAt. Each clears it before filling it,
  // so points must not be expected to survive a call that draws.
  static std::vector<math::Point>* const points = new std::vector<math::Point>;
  return *points;
}

// Centre and half side are in GUI units on the plane y = 0. The corners are pushed in order round
// the square, so neighbours in the list are the ends of one edge. A width below 1 falls back to
// the free-cell width.
void drawSquare(float cx, float cz, float half, const Color& color, float width) {
  std::vector<math::Point>& points = outlinePoints();
  points.clear();
  points.push_back(math::Point(cx - half, 0.0f, cz + half));
  points.push_back(math::Point(cx + half, 0.0f, cz + half));
  points.push_back(math::Point(cx + half, 0.0f, cz - half));
  points.push_back(math::Point(cx - half, 0.0f, cz - half));
  // The widths are GUI units, as the cells are: in pixels an outline would
  // be wider than the layout's cells (5 pixels) and cover the components.
  GuiDrawer drawer;
  drawer.drawLines(points, color, true, width < 1.0f ? VisibleGrid::kFreeLineWidth : width, false, nullptr);
}

// Maps an alpha of 0 to 1 onto 0 to 255, cutting off the fraction: 0.5 gives 127. Nothing is
// clamped here, so the caller has to stay in that range.
Color withAlpha(const Color& color, float alpha) {
  return Color(color.getRed(), color.getGreen(), color.getBlue(), static_cast<int>(alpha * 255.0f));
}

}  // namespace

// mInset gets its real value in the body because members are initialised in declaration order and
// mCellSize comes after it. mScale is declared before both, so mCellSize can use it in the list.
VisibleGrid::VisibleGrid(float scaling)
    : mScale(gui::kScreenWidth / kScreenDivisor * scaling),
      mInset(0.0f),
      mCellSize(AttachPointSet::gridCellSize() * mScale) {
  mInset = kInsetFraction * mCellSize;
  setName(kName);
}

// The answer can be null, so callers test it before use. It should not be kept across events,
// since the current state may be another one by then.
CSSWiringState* VisibleGrid::state() { return MatchFacts::current().getCurrentCSSWS(); }

// Swaps and negates the axes in place. With the position at (100, 50) and a scale of 2, the GUI
// point (96, 40) has the offset (-4, -10) and becomes grid point (5, 2). Both offsets are taken
// before either argument is written, because each result depends on the other input.
void VisibleGrid::guiToGrid(float& x, float& y) const {
  const float rx = x - getPosition().point().x;
  const float rz = y - getPosition().point().z;
  x = -rz / mScale;
  y = -rx / mScale;
}

void VisibleGrid::pixelsToGrid(float& x, float& y) const {
  pixelsToGuiUnits(x, y);
  guiToGrid(x, y);
}

// The hover is reset first, so a point off the grids or a missing wiring state leaves -1. The loop
// does not stop at a hit: where grids overlap, the last in the list wins, whereas cellAtGui
// returns the first.
void VisibleGrid::updateHoveredGrid(float gx, float gy) {
  mHoveredGrid = -1;
  CSSWiringState* ws = state();
  if (ws == nullptr) return;
  const APGridList& grids = ws->getGridList();
  for (int index = 0; index < grids.size(); ++index) {
    if (grids.getGrid(index)->valueAt(gx, gy) != APGrid::INVALID_COMP) mHoveredGrid = index;
  }
}

void VisibleGrid::updateHoverFromEvent(const Event& event) {
  float x = static_cast<float>(event.x);
  float y = static_cast<float>(event.y);
  pixelsToGrid(x, y);
  updateHoveredGrid(x, y);
}

const APGrid* VisibleGrid::cellAtGui(float x, float y) const {
  CSSWiringState* ws = state();
  if (ws == nullptr) return nullptr;
  guiToGrid(x, y);
  const APGridList& grids = ws->getGridList();
  for (int index = 0; index < grids.size(); ++index) {
    const APGrid* grid = grids.getGrid(index);
    int column = 0;
    int row = 0;
    // A successful lookup can still give a column or row outside the array, even a negative one,
    // so the range is checked separately before the grid counts as hit.
    if (!grid->cellIndexAt(x, y, column, row)) continue;
    if (column >= 0 && column < grid->getArrayWidth() && row >= 0 && row < grid->getArrayHeight()) return grid;
  }
  return nullptr;
}

std::string VisibleGrid::componentAt(float x, float y) { return cellAtGui(x, y) ? getName() : std::string(); }

void VisibleGrid::drawSelf() {
  CSSWiringState* ws = state();
  if (ws == nullptr) return;
  const APGridList& grids = ws->getGridList();
  const Color color = withAlpha(kGridColor, getAlpha());
  for (int index = 0; index < grids.size(); ++index) {
    // The hovered grid is left out here and drawn after the others, so that its colour lies on top
    // where outlines touch or overlap.
    if (index != mHoveredGrid) drawGrid(*grids.getGrid(index), color);
  }
  // The index was stored by an earlier event while the list is fetched anew for each draw, so it
  // is checked against the present size before use.
  if (mHoveredGrid >= 0 && mHoveredGrid < grids.size()) {
    drawGrid(*grids.getGrid(mHoveredGrid), withAlpha(kHoveredColor, getAlpha()));
  }
}

void VisibleGrid::drawGrid(const APGrid& grid, const Color& color) {
  for (const AttachPointSet& set : grid.getAttachPointSets()) {
    const math::Point& c = set.getCenter();
    // Turns the set's centre from grid axes into a GUI offset: with a scale of 2, the centre (5,
    // 2) goes to (-4, -10). The grid's position is not added, so drawSet works in offsets from the
    // grid origin, unlike drawFootprint, which adds it.
    drawSet(grid, set, math::Point(-c.y * mScale, 0.0f, -c.x * mScale), color);
  }
}

void VisibleGrid::drawFootprint(const math::Point& point, const PhysicalProxy& component) {
  CSSWiringState* ws = state();
  if (ws == nullptr) return;
  float gx = point.x;
  float gy = point.z;
  guiToGrid(gx, gy);
  // The very answer a drop at the point gets: every cell yellow only where
  // the drop is taken, a cell that is taken or off the grid red.
  APGridList::Footprint& footprint = shownFootprint();
  ws->getGridList().footprintAt(gx, gy, component, footprint);
  // No grid was found for this point, so there is no lattice to align the cells to and nothing is
  // drawn.
  if (footprint.grid == nullptr) return;
  const APGrid& grid = *footprint.grid;
  const float c = AttachPointSet::gridCellSize();
  const math::Point& at = getPosition().point();
  for (const APGrid::FootprintCell& cell : footprint.cells) {
    // A cell that is not on the lattice has no column and row to draw it at. One that is on it but
    // not free is still drawn, in the colliding colour.
    if (!cell.onLattice) continue;
    // The half steps give the cell's middle: with a left edge of 10 and a cell size of 2, column 3
    // is centred at 10 + 3.5 * 2 = 17.
    const float cellX = grid.getLeft() + (static_cast<float>(cell.column) + 0.5f) * c;
    const float cellY = grid.getBottom() + (static_cast<float>(cell.row) + 0.5f) * c;
    const bool free = cell.state == APGrid::FootprintCell::State::kFree;
    // The square is drawn smaller than the cell so that its outline stays apart from the cell's
    // own. With a cell size of 10 the inset is 1.2, and half the side is 3.8 instead of 5.
    drawSquare(at.x - cellY * mScale, at.z - cellX * mScale, mCellSize * 0.5f - mInset,
               free ? Color(kFreeMarkPalette) : Color(kCollidingMarkPalette), kOccupiedLineWidth);
  }
}

void VisibleGrid::drawSet(const APGrid& grid, const AttachPointSet& set, const math::Point& center, const Color& color) {
  const Color selectedColor = withAlpha(Color(kSelectedPalette), getAlpha());
  const float half = mCellSize * 0.5f;
  for (int i = 0; i < set.getXUnits(); ++i) {
    for (int j = 0; j < set.getYUnits(); ++j) {
      // The layout is always asked for as facing 'n', which runs i along the z axis and j along
      // the x axis. That matches the swap of axes made in drawGrid.
      const math::Point upperLeft = getUpperLeft(static_cast<float>(i), static_cast<float>(j), center, set, 'n');
      const float cx = upperLeft.x + half;
      const float cz = upperLeft.z - half;
      // Undoes the conversion of drawGrid to get the cell's middle in grid coordinates. Testing
      // the middle rather than a corner keeps rounding from picking a neighbouring cell.
      const float gx = -cz / mScale;
      const float gy = -cx / mScale;
      const bool occupied = grid.isOccupied(gx, gy);
      // Selection is tested before occupancy, so a selected cell gets the selection colour and the
      // thin line even though a component occupies it.
      if (grid.isSelectedAt(gx, gy)) {
        drawSquare(cx, cz, half, selectedColor, kFreeLineWidth);
      } else {
        drawSquare(cx, cz, half, color, occupied ? kOccupiedLineWidth : kFreeLineWidth);
      }
    }
  }
}

// x and y are cell indices counted from the set's first cell, and subtracting half the unit counts
// centres the block on the given point. For a set of 4 by 2 units with a cell size of 10, cell (0,
// 0) facing 'n' has its corner at (-10, -10) from the centre. The corner is the one with the
// smallest x and the largest z of its cell. An unknown facing is logged and gives the origin.
math::Point VisibleGrid::getUpperLeft(float x, float y, const math::Point& center, const AttachPointSet& set,
                                      char facing) const {
  const float a = x - set.getXUnits() * 0.5f;
  const float b = y - set.getYUnits() * 0.5f;
  const float c = mCellSize;
  switch (facing) {
    case 'n':
    case 's':
      return math::Point(center.x + b * c, 0.0f, center.z + (a + 1.0f) * c);
    case 'e':
    case 'w':
      return math::Point(center.x + a * c, 0.0f, center.z - b * c);
    default:
      ErrorLog::printError("VisibleGrid::getUpperLeft: Facing enum not found.\n");
      return math::Point(0.0f, 0.0f, 0.0f);
  }
}

// Draws in layers: the model first, then the footprint, then a line from the point towards the
// component's front. If the structure bank has no model, the footprint and the line are still
// drawn.
void VisibleGrid::drawComponentAt(const math::Point& point, const PhysicalProxy& component) {
  graphics::Structure* model = StructureBank::getInstance()->getStructure(component.getModelName());
  if (model != nullptr) {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glPushMatrix();
    // OpenGL applies these calls to the model in reverse order: facing turn, the two axis turns,
    // scale, then translation. The axis turns take a model point (x, y, z) to (-y, z, -x), the
    // same mapping the grid uses, so the model's x axis points up the screen and its z axis
    // towards the viewer. Changing the order would turn or scale about the wrong axes.
    gl.glTranslatef(point.x, 2.0f, point.z);
    gl.glScalef(mScale, 1.0f, mScale);
    gl.glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    const float angle = VisibleGrid::facingAngle(component.getFacing());
    if (angle != 0.0f) gl.glRotatef(angle, 0.0f, 0.0f, 1.0f);
    model->placeAt(math::Position());
    model->setAlpha(getAlpha());
    enableGLCap(GL_DEPTH_TEST);
    // Clearing the depth buffer keeps what was drawn earlier from hiding the model, while the
    // depth test still sorts the model's own faces.
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    // This has to follow the transforms above, since it takes the modelview matrix as it stands.
    // It is reset before the matrix is popped.
    storeModelviewAsCameraMatrix();
    model->draw();
    resetCameraMatrix();
    disableGLCap(GL_DEPTH_TEST);
    gl.glPopMatrix();
  }
  // Over the model, which covers the cells it would take: where it goes and
  // whether it fits.
  drawFootprint(point, component);
  // Half the component's length along its facing, so the line ends at its front edge: 4 units with
  // a cell size of 10 give 20. North is towards smaller z. With an unknown facing both ends
  // coincide.
  const float half = component.getAttachPointSet().getXUnits() * mCellSize * 0.5f;
  math::Point end = point;
  switch (component.getFacing()) {
    case 'n':
      end.z -= half;
      break;
    case 'e':
      end.x += half;
      break;
    case 's':
      end.z += half;
      break;
    case 'w':
      end.x -= half;
      break;
    default:
      break;
  }
  std::vector<math::Point>& points = outlinePoints();
  points.clear();
  points.push_back(point);
  points.push_back(end);
  GuiDrawer drawer;
  drawer.drawLinesPixels(points, Color(8), false, kFacingLineWidth, false, nullptr);
}

// The event starts as EvNop, and the match host fills it from the component and the added flag.
// Placing, picking up, putting back and deleting all announce themselves this way.
void VisibleGrid::queueComponentEvent(const PhysicalProxy& component, bool added) {
  Event event(EvNop);
  ConstructionMatchHost::current().fillComponentEvent(event, component, added);
  sendEvent(event, false);
}

// Only events addressed to this grid's name reach handleTargeted, and only its answer is returned.
// The right-button turn during a move and the delete command are acted on whatever their target,
// without being reported as taken.
bool VisibleGrid::handleComponentEvent(const Event& event) {
  const bool taken = namesEqual(event.target, getName()) && handleTargeted(event);
  if (event.type == EvMouseDownRightNotify && mMoving) PhysCompBrick::rotateDraggedComponent();
  if (event.type == EvComponentDeleteComponent) deleteSelectedComponent();
  return taken;
}

bool VisibleGrid::handleTargeted(const Event& event) {
  float gx = static_cast<float>(event.x);
  float gy = static_cast<float>(event.y);
  pixelsToGrid(gx, gy);
  CSSWiringState* ws = state();
  switch (event.type) {
    case EvMouseDownLeft:
      updateHoveredGrid(gx, gy);
      selectAt(gx, gy);
      return true;
    case EvMouseDragLeftStart:
      if (beginMoveAt(event.x, event.y)) {
        // The state is asked for again because beginMoveAt has just changed it, and masks left
        // from before must not show during the new move.
        if (CSSWiringState* now = state()) now->clearMasks();
        mMoving = true;
      }
      return true;
    case EvMouseDragLeftQueryDrop: {
      if (!DragCursor::isDragComponentTile(event) || ws == nullptr) return false;
      updateHoveredGrid(gx, gy);
      const PhysicalProxy component = DragCursor::getInstance()->getPlacement();
      // The footprint is masked before the fit is tested, so a refused position is marked as well.
      // The drop target is set only when the component fits.
      ws->maskFootprint(gx, gy, component);
      if (!ws->canPlaceComponent(gx, gy, component)) return false;
      DragHelper::getInstance()->setCurrentDropTarget(getName());
      return true;
    }
    case EvMouseDragLeftComplete:
      // A move ends here first as its initiator. mMoving is cleared, so if the grid is also the
      // target, the second complete event skips this branch and places the component. mPickedUp
      // stays set between the two.
      if (mMoving) {
        PhysCompBrick::releaseDragFunctor();
        mMoving = false;
        mHoveredGrid = -1;
        // The drag helper marks a drop whose target is the initiator too:
        // the grid's own drop follows and places the component. Taken by
        // anyone else, the component goes back to the chassis.
        if (event.f != 1.0f) {
          DragCursor::getInstance()->clear();
          putBackPickedUp();
        }
        return true;
      }
      mHoveredGrid = -1;
      {
        // The placement is copied out before the cursor is cleared, since the code below still
        // needs the component for the event and the messages.
        PhysicalProxy component = DragCursor::getInstance()->getPlacement();
        component.clearPlaced();
        const bool placed = ws != nullptr && ws->placeComponent(gx, gy, component);
        DragCursor::getInstance()->clear();
        if (ws != nullptr) {
          selectAt(gx, gy);
          ws->clearMasks();
        }
        if (placed) {
          // The copy is dropped once the component is placed, otherwise a later putBackPickedUp
          // would try to place it a second time.
          mPickedUp.reset();
          queueComponentEvent(component, true);
          CommandConsole::say(XMsg("PLACEMENT_DONE", xarg("component", component.getClassName())).str());
        } else {
          ErrorLog::printError("VisibleGrid::handleComponentEvent(): couldn't place %s, not added.\n",
                               component.getClassName().c_str());
          // Does nothing for a component that was not picked up from this grid, because mPickedUp
          // is then empty.
          putBackPickedUp();
        }
        sendEvent(Event(EvGoManagerChangeNotify), false);
      }
      return true;
    case EvMouseDragLeftCancel:
      // A move let go where the grid refuses it: the line says why (over
      // the chassis), and the component returns to where it was.
      if (mMoving) PhysCompBrick::refuseDrop(event);
      DragCursor::getInstance()->clear();
      if (ws != nullptr) ws->clearMasks();
      if (mMoving) {
        PhysCompBrick::releaseDragFunctor();
        mMoving = false;
        putBackPickedUp();
      }
      sendEvent(Event(EvGoManagerChangeNotify), false);
      mHoveredGrid = -1;
      EventDispatcher::addEvent(Event(EvHelpSelection, "Error", std::string(), 0, 0, 0, 0, 0.0f, "GridPlacement"));
      return true;
    default:
      return false;
  }
}

// A point without a component returns before any event is sent. The component's cost and weight
// travel in the event's number fields, and its text is the class name, a line feed and the
// description.
void VisibleGrid::selectAt(float gx, float gy) {
  CSSWiringState* ws = state();
  if (ws == nullptr || !ws->selectComponentAt(gx, gy)) return;
  const PhysicalProxy* component = ws->getSelectedComponent();
  if (component == nullptr) {
    reportConstructionCondition("VisibleGrid::selectAt", "selectedComp");
    return;
  }
  const std::string className = component->getClassName();
  sendEvent(Event(EvComponentSelected, getName(), std::string(), 0, 0, 0, component->getPointCost(),
                  static_cast<float>(component->getWeight()), className + "\n" + component->getDescription()),
            true);
  EventDispatcher::addEvent(Event(EvHelpSelection, "Component", std::string(), 0, 0, 0, 0, 0.0f, className));
}

bool VisibleGrid::beginMoveAt(int px, int py) {
  float gx = static_cast<float>(px);
  float gy = static_cast<float>(py);
  pixelsToGrid(gx, gy);
  selectAt(gx, gy);
  CSSWiringState* ws = state();
  if (ws == nullptr) return false;
  // A press, a move and a release that came in one pump of the mouse: the
  // drag start is delivered after the release has ended the drag, so no
  // drop follows. It was a click; the component stays, selected.
  if (!DragHelper::getInstance()->isDraggingLB()) return false;
  // Filled by the removal and used from here on, since the component is no longer in the wiring
  // state. The copy in mPickedUp is stored before the drag starts, so that every way the drag ends
  // can restore it.
  PhysicalProxy removed;
  if (!ws->removeGridComponent(gx, gy, removed)) return false;
  mPickedUp = removed;
  PhysCompBrick::startDrag(removed, this, this);
  queueComponentEvent(removed, false);
  return true;
}

void VisibleGrid::putBackPickedUp() {
  if (!mPickedUp) return;
  PhysicalProxy component = *mPickedUp;
  // The hold is given up before placing is tried, so a second call does nothing whether or not
  // this one succeeds.
  mPickedUp.reset();
  CSSWiringState* ws = state();
  // Its own position, facing and ID: the cells it left are free, and its
  // wires, set aside at the pick-up, come back with it.
  if (ws == nullptr || !ws->placeComponent(component.getX(), component.getY(), component)) {
    ErrorLog::printError("VisibleGrid: couldn't put %s back on the chassis.\n", component.getClassName().c_str());
    return;
  }
  queueComponentEvent(component, true);
}

void VisibleGrid::deleteSelectedComponent() {
  CSSWiringState* ws = state();
  if (ws == nullptr) return;
  const PhysicalProxy* selected = ws->getSelectedComponent();
  if (selected == nullptr) return;
  // A copy, because the pointer leads into the wiring state, which is about to drop the component.
  // The event is filled while the component is still there.
  const PhysicalProxy component(*selected);
  queueComponentEvent(component, false);
  ws->removeSelectedComponent();
}

// Makes the same check as the drop query, but takes GUI units instead of pixels and changes
// neither masks nor hover.
bool VisibleGrid::canPlaceAt(const math::Point& point, const PhysicalProxy& component) const {
  CSSWiringState* ws = state();
  if (ws == nullptr) return false;
  float gx = point.x;
  float gy = point.z;
  guiToGrid(gx, gy);
  return ws->canPlaceComponent(gx, gy, component);
}

void VisibleGrid::refuseDrop(int px, int py, const PhysicalProxy& component, bool onVehicle) {
  // The drag is over: the grid shows no hover and no footprint of it.
  mHoveredGrid = -1;
  CSSWiringState* ws = state();
  if (ws == nullptr) return;
  ws->clearMasks();
  float gx = static_cast<float>(px);
  float gy = static_cast<float>(py);
  pixelsToGrid(gx, gy);
  const APGridList& grids = ws->getGridList();
  // Let go away from both the vehicle and the grids, the drag was simply abandoned and needs no
  // message.
  if (!onVehicle && grids.gridAt(gx, gy) == nullptr) return;
  const APGrid::Placement placement = grids.placementAt(gx, gy, component);
  if (placement == APGrid::Placement::kFits) return;
  // Taken cells have their own message; any other refusal counts as off the grid. A fit has
  // already returned above.
  const char* key = placement == APGrid::Placement::kCellsTaken ? "PLACEMENT_TAKEN" : "PLACEMENT_OFF_GRID";
  CommandConsole::sayFailure(XMsg(key, xarg("component", component.getClassName())).str());
}

// Angles are counter-clockwise seen from above, which is why west is 90 and east 270.
float VisibleGrid::facingAngle(char facing) {
  switch (facing) {
    case 's':
      return 180.0f;
    case 'e':
      return 270.0f;
    case 'w':
      return 90.0f;
    default:
      return 0.0f;
  }
}

}  // namespace construction
