/*
 * Queues events by due time and delivers them one at a time, first to the event map and then along
 * the handler list. All methods share one state object. Posting stamps a copy and files it;
 * processQueue picks the first due entry and hands it to deliver, which dispatch also uses for
 * events that bypass the queue. Two scope objects tidy up after a delivery: one drops handlers
 * removed meanwhile, the other frees the queue entry. Handlers may therefore post events and
 * remove handlers while a delivery runs.
 */
#include "event/EventDispatcher.h"

#include "event/EventHandler.h"
#include "event/EventMap.h"
#include "event/EventTime.h"
#include "event/EventTrace.h"
#include "event/EventTypes.h"
#include "event/Keyboard.h"
#include "event/KeyTable.h"
#include "util/ErrorLog.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr char kTraceLetter = 'E';

using Record = std::unique_ptr<Event>;
using Queue = std::multimap<int32_t, Record>;
using HandlerList = std::list<event::EventHandler*>;

struct DispatcherState {
  // The key is the due time at posting, and it stays put when processQueue sets the record's own
  // time to -1.
  Queue queue;                  // equal due times keep their posting order
  int queuedCount = 0;
  std::list<Record> spare;      // taken from the front, returned to the back
  HandlerList handlers;         // not owned; null marks one removed mid-delivery
  event::EventMap* eventMap = nullptr;
  int deliveryDepth = 0;        // nested deliveries in progress
  bool handlersRemoved = false; // null entries wait for the delivery to end
  bool deliveringFromQueue = false;
};

// Built on first use, so code that runs before main can already reach it.
DispatcherState& state() {
  static DispatcherState s;
  return s;
}

bool tracing() { return ErrorLog::isEnabled(kTraceLetter); }

void trace(const std::string& text) { ErrorLog::printString(text); }

int32_t currentModifiers() { return Keyboard::getModifiers(SDL_GetModState()); }

// Counts a delivery in progress; when the outermost one ends, the handlers
// removed during it leave the list.
class DeliveryScope {
public:
  DeliveryScope() { ++state().deliveryDepth; }
  ~DeliveryScope() {
    DispatcherState& s = state();
    // A handler may dispatch another event, so an inner delivery can end while an outer one still
    // walks the list. Erasing null entries before the depth is back to 0 could remove the node the
    // outer loop stands on.
    if (--s.deliveryDepth == 0 && s.handlersRemoved) {
      s.handlers.remove(nullptr);
      s.handlersRemoved = false;
    }
  }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;
};

// Takes the delivered entry off the queue and keeps its record for reuse,
// also when a handler throws.
class QueueEntryRelease {
public:
  explicit QueueEntryRelease(Queue::iterator entry) : mEntry(entry) { state().deliveringFromQueue = true; }
  ~QueueEntryRelease() {
    DispatcherState& s = state();
    // The record is moved out before the erase, which would otherwise destroy it. Its numeric
    // fields may stay stale because addEvent overwrites the whole record on reuse.
    Record record = std::move(mEntry->second);
    record->sender.clear();
    record->target.clear();
    record->s.clear();
    s.spare.push_back(std::move(record));
    s.queue.erase(mEntry);
    --s.queuedCount;
    s.deliveringFromQueue = false;
  }
  QueueEntryRelease(const QueueEntryRelease&) = delete;
  QueueEntryRelease& operator=(const QueueEntryRelease&) = delete;

private:
  Queue::iterator mEntry;
};

// An event with time -1 counts as due at once.
bool isLater(const Event& event, int32_t now) { return event.time != Event::kNoTime && event.time > now; }

}  // namespace

void EventDispatcher::addEvent(const Event& event) {
  DispatcherState& s = state();
  if (event.type == EvNop) {
    if (tracing()) trace("Nop Event; unhandled.");
    return;
  }
  Record record;
  if (!s.spare.empty()) {
    record = std::move(s.spare.front());
    s.spare.pop_front();
    *record = event;
  } else {
    record = std::make_unique<Event>(event);
  }
  if (record->time == Event::kNoTime) record->time = EventTime::now();
  if (record->mod == 0) record->mod = currentModifiers();
  if (tracing()) trace("Adding Event to queue: " + record->toString());
  // Read before the record is moved into the queue.
  const int32_t due = record->time;
  s.queue.emplace(due, std::move(record));  // after any entries of the same time
  ++s.queuedCount;
}

void EventDispatcher::addEvents(const EventContainer& events) {
  if (tracing()) trace("Got an EventContainer of size " + std::to_string(events.size()) + " to add");
  // A copy, since a handler of the container's owner may change it later.
  const EventContainer copy(events);
  // Each event is stamped on its own. Events given the same time keep the container's order, while
  // those with their own due times are sorted by them.
  for (const Event& event : copy) addEvent(event);
}

// Nothing checks for duplicates, so a handler added twice has two entries and is offered an
// untaken event twice.
void EventDispatcher::addHandler(event::EventHandler* handler, int priority) {
  if (handler == nullptr) return;
  handler->setPriority(priority);
  HandlerList& handlers = state().handlers;
  switch (priority) {
    case kPrioritySound:
      handlers.push_front(handler);
      break;
    case kPriorityInput: {
      // Stops at the first live entry that is not a sound handler, skipping null ones. The newest
      // input handler thus goes ahead of older ones: adding B to sound, A, screen gives sound, B,
      // A, screen.
      auto place = std::find_if(handlers.begin(), handlers.end(), [](const event::EventHandler* h) {
        return h != nullptr && h->getPriority() != kPrioritySound;
      });
      handlers.insert(place, handler);
      break;
    }
    case kPriorityScreens:
      handlers.push_back(handler);
      break;
    default:
      break;
  }
}

void EventDispatcher::removeHandler(event::EventHandler* handler) {
  if (handler == nullptr) return;
  DispatcherState& s = state();
  if (s.deliveryDepth == 0) {
    s.handlers.remove(handler);
    return;
  }
  // A delivery is walking the list: blank the entries, drop them afterwards.
  for (event::EventHandler*& entry : s.handlers) {
    if (entry == handler) {
      entry = nullptr;
      s.handlersRemoved = true;
    }
  }
}

void EventDispatcher::setEventMap(event::EventMap* map) { state().eventMap = map; }

event::EventMap* EventDispatcher::getEventMap() { return state().eventMap; }

KeyTable& EventDispatcher::getKeyTable() {
  event::EventMap* map = state().eventMap;
  if (map == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("ERROR (EventDispatcher): Tried to get the keytable when no EventMap was set");
    }
    // One table shared by all calls without a map; the next such call empties it, so nothing
    // written to it lasts.
    static KeyTable none;
    none = KeyTable();  // empty again, whatever a caller did to it
    return none;
  }
  KeyTable& table = map->getKeyTable();
  std::cout << "Got the KeyTable (it was " << table.describe() << ")\n";
  return table;
}

void EventDispatcher::setKeyTable(const KeyTable& table) {
  // Both descriptions are printed before the assignment, since old refers to the very table that
  // is about to be replaced. Without a map only the messages appear.
  const KeyTable& old = getKeyTable();
  std::cout << "Changed the KeyTable from " << old.describe() << " to " << table.describe() << "\n";
  if (event::EventMap* map = state().eventMap) map->setKeyTable(table);
}

bool EventDispatcher::processSingleEvent(Event* event) {
  if (event == nullptr) return processQueue();
  return dispatch(*event);
}

bool EventDispatcher::dispatch(Event& event) {
  // Patterns are stored with time -1 and time takes part in the key order, so a stamped event
  // would not match them.
  event.time = Event::kNoTime;
  if (event.mod == 0) event.mod = currentModifiers();
  if (tracing()) trace("arg:   " + event.toString());
  deliver(event);
  return true;
}

bool EventDispatcher::processQueue() {
  DispatcherState& s = state();
  if (s.deliveringFromQueue) {
    // The event in delivery is still queued with time -1: it would be
    // delivered again and its entry released twice.
    ErrorLog::printError("EventDispatcher::processQueue(): called during a delivery; refused\n");
    return false;
  }
  if (s.queue.empty()) {
    if (tracing()) trace("No events to process.");
    return false;
  }
  // The time is read once, so every entry is judged against the same moment. With entries due at
  // 100 and 250 and now at 200, this call delivers the first and the next call returns false.
  const int32_t now = EventTime::now();
  auto entry = s.queue.begin();
  while (entry != s.queue.end() && isLater(*entry->second, now)) {
    if (tracing()) trace("skipping: " + entry->second->toString());
    ++entry;
  }
  if (entry == s.queue.end()) return false;

  Event& event = *entry->second;
  if (tracing()) trace("queue: " + event.toString());
  event.time = Event::kNoTime;  // lets it match the patterns of a key table
  // Must be in place before deliver and outlive it, because event refers to the record inside this
  // entry. Events posted by handlers leave the multimap iterator valid.
  QueueEntryRelease release(entry);
  deliver(event);
  return true;
}

// The map's answer is only logged and never stops the handlers. All receivers get the same record
// by reference, so a change made by one is seen by the next.
void EventDispatcher::deliver(Event& event) {
  DispatcherState& s = state();
  const EventTrace during(event.type);
  const DeliveryScope scope;
  if (s.eventMap != nullptr) {
    const bool mapped = s.eventMap->handleEvent(event);
    if (tracing()) trace(std::string("\tEventMap did") + (mapped ? "" : " not") + " handle the event");
  }
  for (event::EventHandler* handler : s.handlers) {
    if (handler == nullptr) continue;  // removed during this delivery
    if (handler->handleEvent(event)) {
      if (tracing()) {
        trace(std::string("\tEvent ") + eventTypeName(event.type) + " handled by " +
              event::EventHandler::kPrintableName);
      }
      break;
    }
  }
}

int EventDispatcher::readyEventCount() {
  const DispatcherState& s = state();
  const int32_t now = EventTime::now();
  // Starts from the full count and takes off the entries due later: three queued with one still in
  // the future gives 2. An event being delivered from the queue is still counted.
  int ready = s.queuedCount;
  for (const auto& entry : s.queue) {
    if (isLater(*entry.second, now)) --ready;
  }
  return ready;
}

bool EventDispatcher::hasEvents() { return !state().queue.empty(); }

void EventDispatcher::printEventsToLog() {
  if (!tracing()) return;
  trace("EventDispatcher::printEventsToLog():");
  for (const auto& entry : state().queue) trace(entry.second->toString());
}

// Call it only outside a delivery, since it clears the queue entry and the handler nodes that a
// running delivery still uses. Handlers and map are forgotten, not deleted.
void EventDispatcher::reset() {
  DispatcherState& s = state();
  for (auto& entry : s.queue) s.spare.push_back(std::move(entry.second));
  s.queue.clear();
  s.queuedCount = 0;
  s.handlers.clear();
  s.handlersRemoved = false;
  s.eventMap = nullptr;
}
