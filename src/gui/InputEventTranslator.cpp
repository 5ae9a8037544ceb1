/*
 * Rewrites raw mouse events in place and adds follow-up events to the dispatcher. Button, click
 * and drag events get the component under the pointer as their target, while a move carries that
 * name in s. The name from the last move is kept in mCurrentFlyover, and comparing it with the new
 * one tells when the pointer has crossed into another component.
 */
#include "gui/InputEventTranslator.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

namespace {

const std::string kNoText;

// The notification each button event broadcasts, or 0.
int32_t notificationOf(int32_t type) {
  switch (type) {
    case EvMouseDownLeft:
      return EvMouseDownLeftNotify;
    case EvMouseDownRight:
      return EvMouseDownRightNotify;
    case EvMouseUpLeft:
      return EvMouseUpLeftNotify;
    case EvMouseUpRight:
      return EvMouseUpRightNotify;
    default:
      return 0;
  }
}

bool isAddressedByPoint(int32_t type) {
  switch (type) {
    case EvMouseDownLeft:
    case EvMouseDownRight:
    case EvMouseUpLeft:
    case EvMouseUpRight:
    case EvMouseClickLeft:
    case EvMouseClickRight:
    case EvMouseDragLeftStart:
    case EvMouseDragLeftQueryDrop:
    case EvMouseDragRightStart:
    case EvMouseDragRightQueryDrop:
      return true;
    default:
      return false;
  }
}

std::string componentUnder(const Event& event) {
  float x = static_cast<float>(event.x);
  float y = static_cast<float>(event.y);
  pixelsToGuiUnits(x, y);
  return componentNameAtGuiPoint(x, y);
}

void post(int32_t type, const std::string& target, int32_t x, int32_t y, const std::string& s) {
  EventDispatcher::addEvent(Event(type, kNoText, target, x, y, 0, 0, 0.0f, s));
}

}  // namespace

bool InputEventTranslator::translate(Event& event) {
  // Logged before the target is filled in, so the log shows the event as it arrived.
  if (event.type != EvMouseMove && namedFlags().get("logEvents")) {
    ErrorLog::printError("%s\n", event.toString().c_str());
  }
  bool handled = false;
  if (event.type == EvMouseMove) {
    event.s = componentUnder(event);
  } else if (isAddressedByPoint(event.type)) {
    event.target = componentUnder(event);
    if (event.target.empty()) {
      post(EvDoLoseFocus, kNoText, 0, 0, kNoText);
      handled = true;
    }
  }
  // An empty name stands for no component: going from A to B posts the flyover to B, then the
  // flyoff to A, while going from A to nothing posts just the flyoff.
  if (event.type == EvMouseMove && event.s != mCurrentFlyover) {
    if (!event.s.empty()) post(EvMouseMoveFlyover, event.s, event.x, event.y, kNoText);
    if (!mCurrentFlyover.empty()) post(EvMouseMoveFlyoff, mCurrentFlyover, event.x, event.y, kNoText);
    mCurrentFlyover = event.s;
  }
  // The notification has no target and carries the component's name in s. It goes out even when
  // the button event hit nothing and s is empty.
  if (const int32_t notification = notificationOf(event.type)) post(notification, kNoText, 0, 0, event.target);
  return handled;
}
