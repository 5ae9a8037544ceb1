#ifndef QV_EVENT_EVENTTIME_H
#define QV_EVENT_EVENTTIME_H

#include <cstdint>
#include <functional>

// "Now" for events: milliseconds on the game clock's scale (the simulation
// clock's milliseconds since start, SDL's tick count less the clock's start
// tick). Event due times, the dispatcher's readiness test and the time
// stamps of key and mouse events all read it here, so tests can drive the
// queue with a source of their own instead of waiting.
class EventTime {
public:
  using Source = std::function<int32_t()>;

  static int32_t now();
  // Installs the source every later now() reads; an empty source puts back
  // the game clock. Answers the source that was installed.
  static Source setSource(Source source);
};

#endif
