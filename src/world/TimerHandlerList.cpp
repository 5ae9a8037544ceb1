/*
 * Hands out timers by ID and ticks them in entry order. addHandler fills the first free entry or
 * appends one, removal and pausing find theirs through findLive, and tick visits the whole deque.
 * An entry freed by a removal or by its own end stays in place for reuse.
 */
#include "world/TimerHandlerList.h"

#include "util/ErrorLog.h"

#include <string>

TimerHandlerList* TimerHandlerList::getInstance() {
  static TimerHandlerList* list = new TimerHandlerList;  // kept until the program ends
  return list;
}

int32_t TimerHandlerList::addHandler(const VmData& handler, float deltaT, bool repeat) {
  if (!handler.isa(VMHANDLER)) {
    ErrorLog::printError("TimerHandlerList::addHandler(%s): VmData isn't a handler, not adding.\n",
                         handler.toString().c_str());
    return 0;
  }
  if (handler.findVM() == nullptr) return 0;
  for (TimerHandler& timer : mTimers) {
    // A reused entry that lies before the one now ticking waits for the next tick; one further on
    // is still reached in this pass.
    if (timer.isFree()) return timer.init(handler, deltaT, repeat);
  }
  mTimers.emplace_back();
  return mTimers.back().init(handler, deltaT, repeat);
}

TimerHandler* TimerHandlerList::findLive(int32_t id) {
  // Free entries carry ID 0, so without this check a lookup of 0 would return one of them as live.
  if (id == 0) return nullptr;
  for (TimerHandler& timer : mTimers) {
    if (timer.hasID(id)) return &timer;
  }
  return nullptr;
}

const TimerHandler* TimerHandlerList::find(int32_t id) const {
  return const_cast<TimerHandlerList*>(this)->findLive(id);
}

bool TimerHandlerList::removeHandler(int32_t id) {
  TimerHandler* timer = findLive(id);
  if (timer == nullptr) {
    if (ErrorLog::isEnabled('w')) {
      ErrorLog::printString("TimerHandlerList::removeHandler(" + std::to_string(id) + ") -- not found!\n");
    }
    return false;
  }
  timer->kill();
  return true;
}

bool TimerHandlerList::pauseTimer(int32_t id, bool pause) {
  TimerHandler* timer = findLive(id);
  if (timer == nullptr) {
    ErrorLog::printError("TimerHandlerList::removeHandler(%d) -- not found!\n", id);
    return false;
  }
  timer->setPaused(pause);
  return true;
}

void TimerHandlerList::removeAll() { mTimers.clear(); }

void TimerHandlerList::tick(float dt) {
  // By index: an entry appended by a handler is reached in this pass, and
  // the deque keeps every entry where it is.
  for (size_t i = 0; i < mTimers.size(); ++i) mTimers[i].tick(dt);
}
