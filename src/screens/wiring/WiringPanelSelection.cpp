// The wiring panel's selection: the selected flags of the current vehicle's
// components and wires, changed in two steps (the panel requests, the wiring
// screen confirms after writing its inspector back), deleted, and announced.

#include "screens/wiring/WiringPanel.h"

#include "construction/ConstructionMatchHost.h"
#include "screens/wiring/WiringDrawing.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "language/ICECompiler.h"
#include "util/ErrorLog.h"
#include "wiring/CSSWiringState.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WSMWiringState.h"

#include <string>
#include <vector>

// Sends an event that carries no more than its type and two whole numbers; those who pass no
// position leave both at zero.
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

// Goes through all wires instead of stopping at the first, so that a second selected wire is
// noticed and reported. The answer is still true in that case.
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

// Wires and components are meant to exclude each other, as selectComponent, selectWire and
// applyRubberBand clear the other kind. A mixture is reported, yet still answered with its own
// value.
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

// Having no wire selected counts as a caller's mistake and is reported, so ask isWireSelected or
// getSelectionType first.
LogicalWire* WiringPanel::getSelectedWire() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return nullptr;
  if (!isWireSelected()) {
    reportFailed("getSelectedWire", "isWireSelected()");
    return nullptr;
  }
  // The search reads through a const view; only the wire found is fetched with changing access.
  const WSMWiringState& view = *ws;
  for (int i = 0; i < view.getWireCount(); ++i) {
    if (view.getWire(i).isSelected()) return &ws->getWire(i);
  }
  return nullptr;
}

// Unlike getSelectedWire this reports nothing: none or several selected components simply give
// null.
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
  // isWireSelected is asked first so that getSelectedWire does not add a report of its own when
  // nothing is selected.
  LogicalWire* selected = ws != nullptr && isWireSelected() ? getSelectedWire() : nullptr;
  if (selected == nullptr) {
    reportFailed("replaceSelectedWire", "false");
    return false;
  }
  *selected = wire;
  // After the assignment the wire already bears the wanted name and would clash with itself: an
  // edited "Wire3" could not stay "Wire3". The placeholder frees the name before the unique one is
  // worked out.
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
  selected->setName(kTemporaryName);
  // Uses the name saved before the assignment, since the component itself bears the placeholder by
  // now.
  selected->setName(css->makeUniqueComponentName(selected->getClassName(), wanted));
  return true;
}

// Changes no selected flag. The wish is stored before the event goes out, so that it is in place
// when the wiring screen answers with confirmSelectionChange. A second request before that
// replaces the first.
void WiringPanel::requestSelectionChange(int kind, int id) {
  mDesiredSelection = kind;
  mDesiredSelectionID = id;
  post(EvRequestChangeWiringSelection);
}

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
  // Each request is used up by one confirmation. A further call lands in the default branch,
  // changes no flags and logs an error, but still announces the selection.
  mDesiredSelection = kNothingPending;
  mDesiredSelectionID = -1;
  announceSelection();
}

// Sends its own event instead of using requestSelectionChange because it passes true to sendEvent
// where post passes false. The flags are not cleared here but in confirmSelectionChange.
void WiringPanel::clearSelection() {
  mDesiredSelection = kClearSelection;
  mDesiredSelectionID = -1;
  sendEvent(Event(EvRequestChangeWiringSelection), true);
  announceSelection();
}

// Ctrl toggles the tile, Shift adds it, and without either it becomes the only one; Ctrl wins if
// both are held. Wires are deselected even when the ID turns out to be unknown.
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

// Everything is deselected before the lookup, so an unknown ID leaves an empty selection and not
// the old one.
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

void WiringPanel::applyRubberBand() {
  if (!mShiftDown && !mCtrlDown) deselectAllComponents();
  // A band may be drawn in any direction, so its corners are sorted: from (300, 200) to (100, 50)
  // gives the rectangle (100, 50) to (300, 200). With Ctrl the tiles inside are toggled.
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

// Tiles that fail the rectangle test keep their flag, so a caller who wants a fresh selection must
// deselect first. With toggle, a selected tile inside goes off and an unselected one goes on.
void WiringPanel::selectComponentsInRect(float x1, float y1, float x2, float y2, bool overlap, bool toggle) {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr || !tileInRect(*proxy, x1, y1, x2, y2, overlap)) continue;
    proxy->setSelected(toggle ? !proxy->isSelected() : true);
  }
}

// A selected wire takes precedence over components. Components go only if all the selected ones
// are logic components: a single physical one among them keeps the whole selection in place. The
// two closing events are sent even if nothing was removed.
void WiringPanel::deleteSelection() {
  WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  if (isWireSelected()) {
    for (int i = 0; i < ws->getWireCount();) {
      LogicalWire& wire = ws->getWire(i);
      if (wire.isSelected()) {
        // The index stays put after a removal because the next wire moves into the gap. Removing
        // wire 1 of three puts the former wire 2 at index 1, and advancing would skip it.
        ws->removeWire(&wire);
      } else {
        ++i;
      }
    }
  } else if (getNumSelectedComponents() > 0) {
    const WSMWiringState& view = *ws;
    bool onlyLogic = true;
    for (int i = 0; i < view.getComponentCount(); ++i) {
      const ComponentProxy* proxy = view.getProxy(i);
      if (proxy != nullptr && proxy->isSelected() && dynamic_cast<const LogicalProxy*>(proxy) == nullptr) {
        onlyLogic = false;
      }
    }
    if (onlyLogic) {
      // The IDs are collected first, as removing while counting through the list would shift the
      // components still to come. The removal events are filled in this loop too, while the
      // proxies still exist.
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
  // The cast gives null for an unknown ID and for a physical component alike, so both are reported
  // and left alone.
  const LogicalProxy* proxy = ws != nullptr ? dynamic_cast<const LogicalProxy*>(ws->getProxyByID(id)) : nullptr;
  if (proxy == nullptr) {
    reportFailed("removeLogicalComponent", "prox != NULL");
    return;
  }
  // Removal works from a copy, so its argument does not refer to the very object that is being
  // taken out.
  const LogicalProxy gone = *proxy;
  ws->removeLogicComponent(gone);
}

// Lists the selection in three groups, each led by a colon: physical IDs, logic IDs, wire names.
// With physical components 3 and 5 and the wire "Wire1" selected, the text is ": 3 5 : : Wire1 ".
// Each entry ends with a blank, and an empty group keeps its colon, so the places stay fixed.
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
  // An empty selection has an event of its own, so the text form is sent only with at least one
  // entry.
  if (physical.empty() && logic.empty() && wires.empty()) {
    post(EvWiringSelectionClearedNotify);
    return;
  }
  Event event(EvWiringSelectionNotify);
  event.s = ": " + physical + ": " + logic + ": " + wires;
  sendEvent(event, false);
}
