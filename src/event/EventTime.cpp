/*
 * Reads the time from an installed source, or from the game clock while the source is empty.
 */
#include "event/EventTime.h"

#include "util/SlowableClock.h"

#include <utility>

namespace {

int32_t gameClockNow() { return SlowableClock::getInstance()->getMillisecondsSinceStart(); }

EventTime::Source& installed() {
  static EventTime::Source source;
  return source;
}

}  // namespace

int32_t EventTime::now() {
  const Source& source = installed();
  return source ? source() : gameClockNow();
}

EventTime::Source EventTime::setSource(Source source) {
  // Moved out first so the caller can restore it later.
  Source previous = std::move(installed());
  installed() = std::move(source);
  return previous;
}
