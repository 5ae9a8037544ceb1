// The wiring panel's input: presses and clicks that select, left drags that
// move tiles, draw a new wire or span a rubber band, right drags that pan,
// the drop of a logic brick, the Delete key and the zoom events; and the
// end of a tile drag, which moves the selected tiles or makes a wire.

#include "screens/wiring/WiringPanel.h"

#include "construction/ConstructionMatchHost.h"
#include "construction/LogCompBrick.h"
#include "construction/WireDefaults.h"
#include "screens/wiring/WiringDrawing.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WSMWiringState.h"

namespace {

constexpr int kDeleteKey = 127;
// Counts as Delete only while Num Lock is off; otherwise the key types a period.
constexpr int kKeypadPeriod = 266;
constexpr const char* kFirstWireName = "Wire1";

// Makes the payload a drag carries. Its `i` holds the kind of drag, which the query and complete
// handlers compare to tell a tile or rubber band drag, a pan and a logic brick from each other.
Event dragTemplate(int kind) {
  Event payload(EvNop);
  payload.i = kind;
  return payload;
}

}  // namespace

bool WiringPanel::onBackground(const std::string& target) const { return namesEqual(target, getName()); }

// The modifiers are taken from every event, whatever its target, because selectComponent and
// applyRubberBand read them later, when the requested change is confirmed. Events for the panel,
// its tiles and its tags are handled here, the others in handleOtherEvent.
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
      // A cancelled rubber band still selects what it spanned, whereas a cancelled tile drag moves
      // nothing. Resetting the mode afterwards does no harm to a later confirmation, as
      // applyRubberBand reads only the stored corner points.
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
    // A newly added physical component gets the same fit as the player's own request, so that its
    // tile comes into view.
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
      if (hasFocus() && (event.i == kDeleteKey || (event.i == kKeypadPeriod && !numLock))) {
        // The ID is only passed along: confirmSelectionChange deletes by the selected flags and
        // does not read it for this kind.
        requestSelectionChange(kDeleteSelection, idFromTileName(event.target));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Selects on the way down, so that the selection is already requested when a drag begins. The
// background is left to click, because a press there may start a rubber band.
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

// Finishes what press put off. With A, B and C selected, a plain press on B keeps all three for a
// possible drag; if the button is released without one, the click reduces the selection to B.
void WiringPanel::click(const Event& event) {
  if (mZoomMode) {
    zoomIn();
    return;
  }
  if (onBackground(event.target)) {
    requestSelectionChange(kClearSelection, -1);
    return;
  }
  // With a modifier the press has already changed the selection; acting again here would toggle a
  // Ctrl-clicked tile straight back.
  if (mShiftDown || mCtrlDown) return;
  if (componentIndexFromTileName(event.target) == -1) return;
  const int id = idFromTileName(event.target);
  const ComponentProxy* tile = getComponentByID(id);
  if (tile != nullptr && tile->isSelected()) requestSelectionChange(kSelectComponent, id);
}

// The current point and the target start out equal to the origin, so a drag released before any
// query counts as a move by zero. On the background the source ID is -1.
void WiringPanel::startLeftDrag(const Event& event) {
  mDragStartX = static_cast<float>(event.x);
  mDragStartY = static_cast<float>(event.y);
  pixelsToPanel(mDragStartX, mDragStartY);
  mDragSourceID = idFromTileName(event.target);
  mDragCurrentX = mDragStartX;
  mDragCurrentY = mDragStartY;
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

void WiringPanel::moveLeftDrag(const Event& event) {
  if (event.i == EvWiringPanelDrag) {
    // The drop target is whatever lies under the pointer, and its ID decides between a move and a
    // new wire. For a logic brick, below, it is always the panel itself, so a brick can be dropped
    // on top of a tile.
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
    mDragCurrentX -= 0.5f * kTileSize;
    // A panel position is the tile's top left corner, hence half a tile back in both directions.
    // dropLogicComponent stores this point unchanged.
    mDragCurrentY -= 0.5f * kTileSize;
    mDragMode = kDroppingLogic;
  }
}

bool WiringPanel::completeLeftDrag(const Event& event) {
  if (event.i == EvWiringPanelDrag) {
    // A drag that was cancelled has already reset the mode, so a completion arriving after that
    // changes nothing.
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

// Takes the position from the last moveLeftDrag, not from this event. The mode is reset first so
// that each early return also ends the drag.
void WiringPanel::dropLogicComponent(const Event& event) {
  mDragMode = kNoDrag;
  // A holo box may have refilled while the brick was dragged: a name that
  // no longer names a logic brick is refused, and the game goes on.
  LogCompBrick* brick = dynamic_cast<LogCompBrick*>(ComponentTree::getInstance()->findComponent(event.s));
  if (brick == nullptr) {
    ErrorLog::printError("WiringPanel::handleComponentEvent(): no logic brick named %s, drop ignored.\n",
                         event.s.c_str());
    return;
  }
  // A copy leaves the brick in its box, and the new ID keeps several drops of the same brick
  // apart.
  LogicalProxy copy = *brick->getLogicalProxy();
  copy.assignNewID();
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  LogicalProxy* stored = ws->addLogicComponent(copy);
  stored->setPanelPosition(mDragCurrentX, mDragCurrentY);
  requestSelectionChange(kSelectComponent, stored->getID());
  Event added(EvLogicalComponentAdded);
  ConstructionMatchHost::current().fillComponentEvent(added, copy, true);
  sendEvent(added, false);
  post(EvGoManagerChangeNotify);
  post(EvWiringDropLogicalCompUI);
  // The Delete key works only with the focus, so the dropped component can be deleted at once.
  takeFocus();
}

// Keeps the press point twice: in screen pixels, for putting the pointer back, and in panel units,
// for measuring each step.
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

// Moves the plane with the pointer. Raising the pan by d makes a fixed pixel read d less, so the
// start point is lowered by the same d. With pan 0, start 100 and the pointer at 130, d is 30: pan
// becomes 30 and start 70, which is what the start pixel now reads. After the warp the next step
// therefore measures zero until the mouse moves again.
void WiringPanel::stepPan(const Event& event) {
  DragHelper::getInstance()->setCurrentDropTarget(getName());
  float cx = static_cast<float>(event.x);
  float cy = static_cast<float>(event.y);
  pixelsToPanel(cx, cy);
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

// A drop on no component, or on the source tile itself, is a move; a drop on another component is
// a wire.
void WiringPanel::completeTileDrag() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) {
    post(EvWiringFailedTileDragUI);
    return;
  }
  if (indexOfComponentID(mDragTargetID) == -1 || mDragTargetID == mDragSourceID) {
    const float dx = mDragCurrentX - mDragStartX;
    const float dy = mDragCurrentY - mDragStartY;
    for (int i = 0; i < ws->getComponentCount(); ++i) {
      ComponentProxy* proxy = ws->getProxy(i);
      if (proxy != nullptr && proxy->isSelected()) {
        // Every selected tile gets the same offset, so a group keeps its arrangement.
        proxy->setPanelPosition(proxy->getPanelX() + dx, proxy->getPanelY() + dy);
      }
    }
    post(EvWiringCompletedTileMoveUI, static_cast<int>(mDragCurrentX), static_cast<int>(mDragCurrentY));
    return;
  }
  // A wire needs one clear source. Dropping a group of three tiles on a fourth neither moves them
  // nor wires them.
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
  // Besides checking the pair, this fills in the type that makeNewWire hands to addWire.
  if (!canWire(*source, *dest, &type)) {
    post(EvWiringFailedTileDragUI);
    return;
  }
  makeNewWire(*ws, *source, *dest, type);
}

// Expects both IDs to name existing components and the pair to have passed canWire;
// completeTileDrag checks this beforehand.
void WiringPanel::makeNewWire(WSMWiringState& ws, ComponentProxy& source, ComponentProxy& dest, char type) {
  LogicalWire* wire = ws.addWire(mDragSourceID, mDragTargetID, type);
  wire->setCTime(wiring_drawing::clock().getMillisecondsSinceStart());
  const float destX = mDragCurrentX - dest.getPanelX();
  const float destY = mDragCurrentY - dest.getPanelY();
  // The end points are relative to their tiles, so they stay valid when a tile is moved later. A
  // drop at (230, 140) on a tile at (200, 100) gives (30, 40).
  wire->setEndPoints(mDragStartX - source.getPanelX(), mDragStartY - source.getPanelY(), destX, destY);
  wire->setName(ws.makeUniqueWireName(kFirstWireName));
  wire->setWireColor(mWireColor);
  WireDefaults::applyBuiltInChoices(*wire, source, dest);
  // Runs after the built-in choices, so a rule can replace what they set.
  wireDefaults().applyRules(*wire, source, dest);
  // The new wire is selected through the same request as a clicked one, so the wiring screen can
  // write its inspector back first.
  requestSelectionChange(kSelectWire, wire->getID());
  post(EvWiringCompletedNewWireUI, static_cast<int>(destX), static_cast<int>(destY));
  CommandConsole::say(wire->getWireDescription());
}
