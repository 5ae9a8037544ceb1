/*
 * Reaches the event queue and the clock through the source's three function pointers, so the loop
 * runs unchanged on other functions than SDL's.
 */
#include "app/OpeningWait.h"

#include "app/GameState.h"

OpeningWaitSource sdlOpeningWaitSource() { return {&SDL_PollEvent, &SDL_GetTicks, &SDL_Delay}; }

bool waitOnOpeningScreen(const OpeningWaitSource& source) {
  const uint32_t start = source.ticks();
  bool stop = false;
  bool quit = false;
  // Unsigned differences stay right when the tick count wraps.
  while (!stop && source.ticks() - start <= kLongestWaitMs) {
    SDL_Event event;
    // Empties the queue even after a stopping event, so a quit request queued behind a key press
    // still counts.
    while (source.poll(&event) != 0) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_QUIT) stop = true;
    }
    source.delay(kWaitStepMs);
  }
  if (quit) GameState::setQuitting(true);
  return quit;
}
