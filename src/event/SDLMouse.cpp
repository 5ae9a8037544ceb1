#include "event/SDLMouse.h"

#include "event/DragStatus.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTime.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

#include <SDL.h>

#include <algorithm>

namespace {

void videoSurfaceSize(int& width, int& height) {
  const SDL_Surface* surface = SDL_GetVideoSurface();
  width = surface ? surface->w : 0;
  height = surface ? surface->h : 0;
}

SDLMouse::WindowSizeSource gWindowSize = &videoSurfaceSize;
SDLMouse::DragStatusSource gDragStatus = nullptr;

void windowSize(int& width, int& height) { gWindowSize(width, height); }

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

void SDLMouse::setWindowSizeSource(WindowSizeSource source) { gWindowSize = source ? source : &videoSurfaceSize; }

void SDLMouse::setDragStatusSource(DragStatusSource source) { gDragStatus = source; }

bool SDLMouse::init() {
  int width = 0;
  int height = 0;
  windowSize(width, height);
  SDL_WarpMouse(static_cast<Uint16>(width / 2), static_cast<Uint16>(height / 2));
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  setPosition(x, y);
  SDL_GetRelativeMouseState(nullptr, nullptr);  // the warp is no motion
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  return true;
}

void SDLMouse::setPosition(int x, int y) {
  mX = x;
  mY = y;
}

bool SDLMouse::update() {
  int32_t lastTime = Event::kNoTime;
  postButtonEvents(lastTime);

  int dx = 0;
  int dy = 0;
  mButtons = SDL_GetRelativeMouseState(&dx, &dy);
  mDx = dx;
  mDy = dy;
  if (mDx != 0 || mDy != 0) {
    int width = 0;
    int height = 0;
    windowSize(width, height);
    mX = clampToWindow(mX + mDx, width);
    mY = clampToWindow(mY + mDy, height);
    Event move = mouseEvent(EvMouseMove, mX, mY, lastTime);
    move.i = (isLeftButtonDown() ? kMoveLeftHeld : 0) + (isRightButtonDown() ? kMoveRightHeld : 0);
    EventDispatcher::addEvent(move);
  }
  refreshDragFacts();
  return true;
}

void SDLMouse::postButtonEvents(int32_t& lastTime) {
  SDL_Event taken[kEventsPerTake];
  const Uint32 buttonKinds = SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN) | SDL_EVENTMASK(SDL_MOUSEBUTTONUP);
  int count;
  while ((count = SDL_PeepEvents(taken, kEventsPerTake, SDL_GETEVENT, buttonKinds)) > 0) {
    for (int k = 0; k < count; ++k) {
      const bool left = taken[k].button.button == SDL_BUTTON_LEFT;
      int32_t type;
      if (taken[k].type == SDL_MOUSEBUTTONDOWN) {
        type = left ? EvMouseDownLeft : EvMouseDownRight;
      } else {
        type = left ? EvMouseUpLeft : EvMouseUpRight;
      }
      lastTime = EventTime::now();
      EventDispatcher::addEvent(mouseEvent(type, mX, mY, lastTime));
    }
  }
}

void SDLMouse::refreshDragFacts() {
  const event::DragStatus* drag = gDragStatus ? gDragStatus() : nullptr;
  if (drag == nullptr) ErrorLog::suspend("SDLMouse", __LINE__, "drag");
  mDragging = drag != nullptr && drag->isDragging();
  mOverDropTarget = mDragging && drag->hasDropTarget();
}
