#ifndef QV_EVENT_EVENTDISPATCHER_H
#define QV_EVENT_EVENTDISPATCHER_H

#include "event/Event.h"

class KeyTable;

namespace event {
class EventHandler;
class EventMap;
}  // namespace event

// The program-wide post office for events: any code posts an event, the
// dispatcher queues a copy by due time, and the frame loop delivers the due
// ones, one per call:
//   while (EventDispatcher::readyEventCount() > 0) EventDispatcher::processSingleEvent(nullptr);
// Delivery offers the event first to the installed event map, then to the
// handlers in list order until one takes it. Main thread only.
class EventDispatcher {
public:
  EventDispatcher() = delete;

  static constexpr int kPrioritySound = 0;   // always offered first
  static constexpr int kPriorityInput = 1;   // drag helper, key listener
  static constexpr int kPriorityScreens = 2; // game handler, console, GUI tree

  // Queues a copy; an unstamped time becomes now, an unstamped `mod` the
  // keyboard's current modifiers. Type 0 ("Nop") is dropped.
  static void addEvent(const Event& event);
  static void addEvents(const EventContainer& events);

  // Sets the handler's priority and inserts it by that priority: 0 at the
  // front, 1 after the leading priority-0 handlers, 2 at the end. Any other
  // priority is stored and the handler is left out of the list.
  static void addHandler(event::EventHandler* handler, int priority);
  // Removes every occurrence of the handler; safe during a delivery.
  static void removeHandler(event::EventHandler* handler);

  // The map stays owned by the caller; null uninstalls it.
  static void setEventMap(event::EventMap* map);
  static event::EventMap* getEventMap();
  // The installed map's key table, or an empty table when none is installed.
  static KeyTable& getKeyTable();
  static void setKeyTable(const KeyTable& table);

  // With an event: delivers it at once, bypassing the queue (the caller's
  // record gets time -1 and a stamped `mod`); true. With null: processQueue.
  static bool processSingleEvent(Event* event);
  // Delivers the earliest due queued event; true when one was delivered.
  // Must not be called from inside a delivery, and refuses to be.
  static bool processQueue();

  static int readyEventCount();
  static bool hasEvents();
  static void printEventsToLog();

  // Drops every queued event, the handler list and the event map; for a
  // test's clean start. The spare records are kept.
  static void reset();

private:
  // Delivery at once, outside the queue.
  static bool dispatch(Event& event);
  // Offers the event to the map, then to the handlers until one takes it.
  static void deliver(Event& event);
};

#endif
