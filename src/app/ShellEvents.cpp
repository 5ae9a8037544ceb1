/*
 * Forwards to the event dispatcher, which owns the queue; nothing is stored here, so events from
 * other senders are counted and delivered too.
 */
#include "app/ShellEvents.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"

namespace ShellEvents {

void post(int32_t type, const std::string& text) {
  EventDispatcher::addEvent(Event(type, std::string(), std::string(), 0, 0, 0, 0, 0.0f, text));
}

bool hasEvents() { return EventDispatcher::hasEvents(); }
int readyCount() { return EventDispatcher::readyEventCount(); }
void processNext() { EventDispatcher::processSingleEvent(nullptr); }

}  // namespace ShellEvents
