#ifndef QV_EVENT_EVENTHANDLER_H
#define QV_EVENT_EVENTHANDLER_H

#include <cstdint>

struct Event;

namespace event {

// Base of every object that receives events from the dispatcher. The
// priority given at registration (0, 1 or 2) decides the handler's place in
// the dispatcher's list. A handler must be removed from the dispatcher
// before it is destroyed.
class EventHandler {
public:
  // The name the dispatcher's log gives every handler.
  static constexpr const char* kPrintableName = "EventHandler";

  EventHandler() = default;
  EventHandler(const EventHandler&) = default;
  EventHandler& operator=(const EventHandler&) = default;
  virtual ~EventHandler();

  // True when the handler took the event: nobody after it is offered it.
  virtual bool handleEvent(Event& event) = 0;
  virtual int getPriority() const;
  virtual void setPriority(int priority);

protected:
  int32_t mPriority = 0;
};

}  // namespace event

#endif
