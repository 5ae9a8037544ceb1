/*
 * Looks a delivered event up in the key table and queues copies of the events bound to it, which
 * later queue calls deliver.
 */
#include "event/EventMap.h"

#include "event/EventDispatcher.h"
#include "event/ParseEMap.h"

namespace event {

EventMap::EventMap(const KeyTable& table) : mKeyTable(table) {}

EventMap::EventMap(const std::string& mapFileName) {
  ParseEMap parser;
  parser.load(mapFileName, *this);
}

bool EventMap::handleEvent(Event& event) {
  const auto binding = mKeyTable.getBindings().find(event);
  if (binding != mKeyTable.getBindings().end()) EventDispatcher::addEvents(binding->second);
  // False even after a match, so the handlers still get the original event.
  return false;
}

std::string EventMap::describe() const { return "EventMap Object, KeyTable: " + mKeyTable.describe(); }

}  // namespace event
