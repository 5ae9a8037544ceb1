/*
 * Carries a drag through stages kept in flags and two names: a pressed flag with its press point,
 * a dragging flag once the pointer has gone far enough, an initiator once startValidDrag is
 * called, and a drop target while one accepts. isDragging() looks at the initiator alone, so a
 * drag that no component claimed has its dragging flag set and still counts as none. Such a drag
 * ends without a complete or cancel event. Both release paths finish in endDrag, which puts the
 * button back to rest and clears both names.
 */
#include "gui/DragHelper.h"

#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

#include <cmath>

namespace {

const std::string kNoText;

// Click, drag start and cancel events: everything but the type, the point
// and the target is empty.
Event plain(int32_t type, const std::string& target, int32_t x, int32_t y) {
  return Event(type, kNoText, target, x, y, 0, 0, 0.0f, kNoText);
}

}  // namespace

DragHelper* DragHelper::getInstance() {
  static DragHelper* instance = [] {
    DragHelper* helper = new DragHelper;  // lives to the end of the process
    EventDispatcher::addHandler(helper, EventDispatcher::kPriorityInput);
    return helper;
  }();
  return instance;
}

DragHelper::DragHelper() = default;

void DragHelper::reset() {
  mDraggingLB = mDraggingRB = mPressedLB = mPressedRB = false;
  mSensitivity = kDefaultSensitivity;
  mPressPointLB = PixelPoint();
  mPressPointRB = PixelPoint();
  mCurrentDropTarget.clear();
  mDragInitiator.clear();
  mDragStartEvent = Event();
}

void DragHelper::setSensitivity(int newSensitivity) {
  if (newSensitivity <= 0) ErrorLog::suspend(__FILE__, __LINE__, "newSensitivity > 0");
  mSensitivity = newSensitivity;
}

bool DragHelper::handleEvent(Event& event) {
  switch (event.type) {
    case EvMouseDownLeft:
      // A press is ignored while the other button is held, so the two pressed flags are never set
      // together, and the code below can pick the button by testing one of them.
      if (!mPressedRB) {
        mPressedLB = true;
        mPressPointLB = {event.x, event.y};
      }
      break;
    case EvMouseDownRight:
      if (!mPressedLB) {
        mPressedRB = true;
        mPressPointRB = {event.x, event.y};
      }
      break;
    case EvMouseMove:
      move(event);
      break;
    case EvMouseUpLeft:
      releaseLeft(event);
      break;
    case EvMouseUpRight:
      releaseRight(event);
      break;
    default:
      break;
  }
  return false;
}

Event DragHelper::queryDrop(int32_t type, int32_t x, int32_t y) const {
  Event query(mDragStartEvent);
  query.type = type;
  query.x = x;
  query.y = y;
  // Only type, point and target are replaced; the rest of the payload, its sender included, goes
  // along with the query.
  query.target.clear();
  return query;
}

void DragHelper::move(const Event& event) {
  // An acceptance holds only for the point it was given at, so each move drops it and the
  // component now under the pointer must accept again.
  mCurrentDropTarget.clear();
  if (!isDragging()) {
    // Once a dragging flag is set, further moves send no second start event while the drag waits
    // for an initiator.
    if ((mPressedLB || mPressedRB) && !mDraggingLB && !mDraggingRB) {
      const PixelPoint& from = mPressedLB ? mPressPointLB : mPressPointRB;
      // In 64 bits: pixel positions come from outside and may be far apart.
      const double dx = static_cast<double>(event.x) - from.x;
      const double dy = static_cast<double>(event.y) - from.y;
      // With the default of 6, a move of (4, 4) is about 5.7 pixels and starts nothing; (5, 4) is
      // about 6.4 and does.
      if (std::sqrt(dx * dx + dy * dy) >= mSensitivity) {
        EventDispatcher::addEvent(
            plain(mPressedLB ? EvMouseDragLeftStart : EvMouseDragRightStart, kNoText, from.x, from.y));
        (mPressedLB ? mDraggingLB : mDraggingRB) = true;
      }
    }
    return;
  }
  EventDispatcher::addEvent(
      queryDrop(mDraggingLB ? EvMouseDragLeftQueryDrop : EvMouseDragRightQueryDrop, event.x, event.y));
}

void DragHelper::releaseLeft(const Event& event) {
  if (!mDraggingLB) {
    EventDispatcher::addEvent(plain(EvMouseClickLeft, kNoText, event.x, event.y));
    mPressedLB = false;
    mPressPointLB = PixelPoint();
    return;
  }
  mCurrentDropTarget.clear();
  // The query is processed here and now, not queued, so that the answer for the release point is
  // in mCurrentDropTarget before the next test reads it.
  Event query = queryDrop(EvMouseDragLeftQueryDrop, event.x, event.y);
  EventDispatcher::processSingleEvent(&query);
  if (hasValidDropTarget()) {
    Event complete(mDragStartEvent);
    complete.type = EvMouseDragLeftComplete;
    complete.x = event.x;
    complete.y = event.y;
    complete.sender = kSenderName;
    complete.target = mDragInitiator;
    // f tells the initiator and the target whether the drop landed on the initiator itself (1) or
    // elsewhere (0).
    complete.f = mDragInitiator == mCurrentDropTarget ? 1.0f : 0.0f;
    EventDispatcher::addEvent(complete);
    complete.sender = mDragInitiator;
    complete.target = mCurrentDropTarget;
    EventDispatcher::addEvent(complete);
  } else if (isDragging()) {
    EventDispatcher::addEvent(plain(EvMouseDragLeftCancel, mDragInitiator, event.x, event.y));
  }
  endDrag();
}

void DragHelper::releaseRight(const Event& event) {
  if (!mDraggingRB) {
    EventDispatcher::addEvent(plain(EvMouseClickRight, kNoText, event.x, event.y));
    mPressedRB = false;
    mPressPointRB = PixelPoint();
    return;
  }
  // No last query is sent for the right button: the target is the one accepted since the latest
  // move.
  if (hasValidDropTarget()) {
    Event complete(mDragStartEvent);
    complete.type = EvMouseDragRightComplete;
    complete.x = event.x;
    complete.y = event.y;
    complete.target = mDragInitiator;
    EventDispatcher::addEvent(complete);
    complete.target = mCurrentDropTarget;
    EventDispatcher::addEvent(complete);
  } else if (isDragging()) {
    EventDispatcher::addEvent(plain(EvMouseDragRightCancel, mDragInitiator, event.x, event.y));
  }
  endDrag();
}

void DragHelper::endDrag() {
  if (mDraggingLB) {
    mDraggingLB = mPressedLB = false;
    mPressPointLB = PixelPoint();
  } else if (mDraggingRB) {
    mDraggingRB = mPressedRB = false;
    mPressPointRB = PixelPoint();
  } else {
    return;
  }
  // The names are cleared only after the events that carry them are built. The payload stays until
  // the next startValidDrag or reset.
  mCurrentDropTarget.clear();
  mDragInitiator.clear();
}

void DragHelper::startValidDrag(const std::string& initiator, const Event& payload) {
  if (!mDraggingLB && !mDraggingRB) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("DragHelper::startValidDrag: ignoring  - neither draggingLB nor draggingRB is set.");
    }
    return;
  }
  mDragInitiator = initiator;
  mDragStartEvent = payload;
  const PixelPoint& at = mDraggingLB ? mPressPointLB : mPressPointRB;
  // The first query goes to the press point, so a target can be known before the pointer moves
  // again.
  EventDispatcher::addEvent(queryDrop(mDraggingLB ? EvMouseDragLeftQueryDrop : EvMouseDragRightQueryDrop, at.x, at.y));
}
