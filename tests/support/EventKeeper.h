#ifndef QV_TESTS_SUPPORT_EVENTKEEPER_H
#define QV_TESTS_SUPPORT_EVENTKEEPER_H

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventHandler.h"

#include <vector>

namespace qvtest {

// Takes every event the dispatcher offers, as the last of the screens, and
// keeps it; registered for its lifetime.
class EventKeeper : public event::EventHandler {
public:
  EventKeeper() { EventDispatcher::addHandler(this, EventDispatcher::kPriorityScreens); }
  ~EventKeeper() override { EventDispatcher::removeHandler(this); }
  EventKeeper(const EventKeeper&) = delete;
  EventKeeper& operator=(const EventKeeper&) = delete;
  bool handleEvent(Event& event) override {
    events.push_back(event);
    return true;
  }
  std::vector<Event> events;
};

}  // namespace qvtest

#endif
