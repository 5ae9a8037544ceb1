/*
 * Asks SDL for its surface at each call, so a new video mode shows in the next answer, and holds
 * one shared fallback host.
 */
#include "event/WindowSizeHost.h"

#include <SDL.h>

namespace event {

WindowSizeHost::~WindowSizeHost() = default;

void WindowSizeHost::getWindowSize(int& width, int& height) const {
  const SDL_Surface* surface = SDL_GetVideoSurface();
  width = surface ? surface->w : 0;
  height = surface ? surface->h : 0;
}

WindowSizeHost& WindowSizeHost::neutral() {
  static WindowSizeHost host;
  return host;
}

}  // namespace event
