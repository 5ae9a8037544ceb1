#ifndef QV_APP_OPENINGWAIT_H
#define QV_APP_OPENINGWAIT_H

#include <SDL/SDL.h>

#include <cstdint>

// The wait while the opening logo shows: it ends after kLongestWaitMs, or
// at the first key press, mouse-button press or quit request. Every event
// taken here is dropped, but a quit request is honoured: it sets the quit
// flag, so start-up runs to its end, the frame loop makes no pass and the
// program shuts down in order.
struct OpeningWaitSource {
  int (*poll)(SDL_Event* event);
  uint32_t (*ticks)();
  void (*delay)(uint32_t milliseconds);
};

constexpr uint32_t kLongestWaitMs = 4999;
constexpr uint32_t kWaitStepMs = 100;

// SDL's event queue, millisecond ticks and delay.
OpeningWaitSource sdlOpeningWaitSource();

// True when a quit request ended the wait.
bool waitOnOpeningScreen(const OpeningWaitSource& source = sdlOpeningWaitSource());

#endif
