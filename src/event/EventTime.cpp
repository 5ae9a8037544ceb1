#include "event/EventTime.h"

#include <SDL.h>

#include <utility>

namespace {

// Milliseconds since the first reading, from SDL's tick count; unsigned so
// that the tick counter's wrap-around stays harmless.
int32_t gameClockNow() {
  static const Uint32 start = SDL_GetTicks();
  return static_cast<int32_t>(SDL_GetTicks() - start);
}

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
  Source previous = std::move(installed());
  installed() = std::move(source);
  return previous;
}
