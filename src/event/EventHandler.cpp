/*
 * Stores the priority that EventDispatcher::addHandler sets and reads back when placing handlers.
 */
#include "event/EventHandler.h"

namespace event {

EventHandler::~EventHandler() = default;

int EventHandler::getPriority() const { return mPriority; }

void EventHandler::setPriority(int priority) { mPriority = priority; }

}  // namespace event
