#include "event/SDLMouse.h"

#include "event/DragStatus.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTime.h"
#include "event/EventTypes.h"
#include "event/WindowSizeHost.h"
#include "util/ErrorLog.h"

#include <SDL.h>

#include <algorithm>

namespace {

void windowSize(int& width, int& height) { event::WindowSizeHost::current().getWindowSize(width, height); }

// 0 when negative, else at most the limit (the limit itself is allowed).
int32_t clampToWindow(int32_t value, int32_t limit) { return value < 0 ? 0 : std::min(value, limit); }

Event mouseEvent(int32_t type, int32_t x, int32_t y, int32_t time) {
  Event event(type);
  event.x = x;
  event.y = y;
  event.time = time;
  return event;
}

}  // namespace

SDLMouse* SDLMouse::getInstance() {
  static SDLMouse* instance = new SDLMouse;  // lives to the end of the process
  return instance;
}

bool SDLMouse::init() {
  int width = 0;
  int height = 0;
  windowSize(width, height);
  warpSystemPointer(width / 2, height / 2);
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  setPosition(x, y);
  mSystemX = x;
  mSystemY = y;
  SDL_GetRelativeMouseState(nullptr, nullptr);  // the warp is no motion
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  return true;
}

void SDLMouse::setPosition(int x, int y) {
  mX = x;
  mY = y;
}

void SDLMouse::takeSystemPosition(int x, int y) {
  setPosition(x, y);
  mSystemX = x;
  mSystemY = y;
}

void SDLMouse::warpTo(int x, int y) {
  setPosition(x, y);
  mSystemX = x;
  mSystemY = y;
  warpSystemPointer(x, y);
}

void SDLMouse::warpSystemPointer(int x, int y) {
  SDL_WarpMouse(static_cast<Uint16>(std::max(x, 0)), static_cast<Uint16>(std::max(y, 0)));
  // In a window SDL learns of the jump only when it reads the server's
  // report of it, as motion to (x, y). Until then SDL's pointer is where the
  // player's last motion before the jump left it, which the next reading
  // would take for a motion of the player's after it. Reading the server's
  // reports now makes SDL's pointer the one put here (or where the player
  // has moved it on to from here).
  SDL_PumpEvents();
}

bool SDLMouse::update() {
  int32_t lastTime = Event::kNoTime;
  postButtonEvents(lastTime);

  int dx = 0;
  int dy = 0;
  // The motion is for the camera, which wants it past the window's edges;
  // the position is the pointer's own, so a warp is never counted twice.
  mButtons = SDL_GetRelativeMouseState(&dx, &dy);
  mDx = dx;
  mDy = dy;
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  follow(x, y, mButtons, lastTime);
  refreshDragFacts();
  return true;
}

void SDLMouse::follow(int systemX, int systemY, uint32_t buttons, int32_t time) {
  if (systemX == mSystemX && systemY == mSystemY) return;
  mSystemX = systemX;
  mSystemY = systemY;
  int width = 0;
  int height = 0;
  windowSize(width, height);
  const int32_t x = clampToWindow(systemX, width);
  const int32_t y = clampToWindow(systemY, height);
  if (x == mX && y == mY) return;
  mX = x;
  mY = y;
  Event move = mouseEvent(EvMouseMove, mX, mY, time);
  move.i = ((buttons & kButtonLeft) != 0 ? kMoveLeftHeld : 0) + ((buttons & kButtonRight) != 0 ? kMoveRightHeld : 0);
  EventDispatcher::addEvent(move);
}

void SDLMouse::postButtonEvents(int32_t& lastTime) {
  SDL_Event taken[kEventsPerTake];
  const Uint32 buttonKinds = SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN) | SDL_EVENTMASK(SDL_MOUSEBUTTONUP);
  // The buttons held as each event comes, for the motion posted before it.
  uint32_t held = mButtons;
  int count;
  while ((count = SDL_PeepEvents(taken, kEventsPerTake, SDL_GETEVENT, buttonKinds)) > 0) {
    for (int k = 0; k < count; ++k) {
      const SDL_MouseButtonEvent& button = taken[k].button;
      const bool left = button.button == SDL_BUTTON_LEFT;
      const bool down = taken[k].type == SDL_MOUSEBUTTONDOWN;
      const int32_t type = down ? (left ? EvMouseDownLeft : EvMouseDownRight) : (left ? EvMouseUpLeft : EvMouseUpRight);
      lastTime = EventTime::now();
      // SDL gives the pointer's position at the button's moment: the motion
      // that came before it is taken first, so the button acts there.
      follow(button.x, button.y, held, lastTime);
      EventDispatcher::addEvent(mouseEvent(type, mX, mY, lastTime));
      const uint32_t bit = button.button >= 1 && button.button <= 32 ? 1u << (button.button - 1) : 0u;
      held = down ? (held | bit) : (held & ~bit);
    }
  }
}

void SDLMouse::refreshDragFacts() {
  const event::DragStatus* drag = event::DragStatus::installed();
  if (drag == nullptr) ErrorLog::suspend("SDLMouse", __LINE__, "drag");
  mDragging = drag != nullptr && drag->isDragging();
  mOverDropTarget = mDragging && drag->hasDropTarget();
}
