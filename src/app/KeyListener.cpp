/*
 * Turns key events into window operations, viewer commands and the last-key record. handleEvent
 * tries handleWindowKey first, and a key taken there goes no further; other presses leave their
 * character in the game state and, in viewer mode, pass to handleViewerKey. Window operations run
 * through a replaceable table of functions, whose SDL versions first check that a pointer grab
 * would not block.
 */
#include "app/KeyListener.h"

#include "app/GLDisplayManager_SDL.h"
#include "app/GameState.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/LightManager.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/PlumtrexException.h"
#include "util/Profiler.h"
#include "util/RegistryMap.h"
#include "util/linux/vesk_display.h"
#include "world/Visible.h"

#include <SDL/SDL.h>

namespace {

constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyG = 103;
constexpr int32_t kKeyL = 108;
constexpr int32_t kKeyQ = 113;
constexpr int32_t kKeyZ = 122;
// The keypad digits must stay consecutive: handleViewerKey tests them as a range and subtracts
// kKeypad0 to get the digit.
constexpr int32_t kKeypad0 = 256;
constexpr int32_t kKeypad9 = 265;
constexpr int32_t kKeypadMinus = 269;
constexpr int32_t kKeypadPlus = 270;
constexpr int32_t kKeyRight = 275;
constexpr int32_t kKeyLeft = 276;
constexpr int32_t kKeyF11 = 292;
constexpr int32_t kKeyRightShift = 303;
constexpr int32_t kKeyLeftShift = 304;
constexpr int32_t kKeyRightCtrl = 305;
constexpr int32_t kKeyLeftCtrl = 306;

constexpr int32_t kBankStep = 10;
constexpr int32_t kBankCount = 100;
constexpr float kSpinStep = 0.2f;
constexpr float kFastMove = 5.0f;
constexpr float kSlowMove = 0.2f;
constexpr float kNormalMove = 1.0f;
const char kFullscreenKey[] = "user/rodevedod/world/fullscreen";
const char kHudFlag[] = "drawDebugHUD";

// SDL waits without end for a pointer grab that another program holds; a
// full-screen window is a grab too. Neither is asked for then.
bool grabWouldWait(const SDL_Surface* screen) {
  // A grab already held cannot block, and leaving full screen needs no new one, so the pointer is
  // probed only after both tests.
  if (SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON) return false;
  if (screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0) return false;
  return vesk_cangrabpointer() == 0;
}

// Answers from the surface's flags read after the toggle, so a toggle that has no effect still
// reports the state that holds. A refused switch answers false, which fits because only a windowed
// screen can be refused.
bool sdlToggleFullScreen() {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr) return false;
  if (grabWouldWait(screen)) return false;
  SDL_WM_ToggleFullScreen(screen);
  return (screen->flags & SDL_FULLSCREEN) != 0;
}

void sdlIconify() { SDL_WM_IconifyWindow(); }

void sdlToggleInputGrab() {
  const bool grabbed = SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON;
  // Releasing a grab does not wait, so only taking one is tested.
  if (!grabbed && grabWouldWait(SDL_GetVideoSurface())) return;
  SDL_WM_GrabInput(grabbed ? SDL_GRAB_OFF : SDL_GRAB_ON);
}

const KeyListener::WindowOps kSDLWindowOps = {&sdlToggleFullScreen, &sdlIconify, &sdlToggleInputGrab};
const KeyListener::WindowOps* sWindowOps = &kSDLWindowOps;

bool isShift(int32_t key) { return key == kKeyRightShift || key == kKeyLeftShift; }
bool isCtrl(int32_t key) { return key == kKeyRightCtrl || key == kKeyLeftCtrl; }

}  // namespace

int32_t KeyListener::sAnimationBank = 0;

KeyListener* KeyListener::getInstance() {
  static KeyListener* listener = new KeyListener;
  return listener;
}

void KeyListener::setWindowOps(const WindowOps* ops) { sWindowOps = ops != nullptr ? ops : &kSDLWindowOps; }

bool KeyListener::handleWindowKey(const Event& event) {
  if (event.i == kKeyReturn && (event.mod & Event::kModAlt) != 0) {
    const bool fullscreen = sWindowOps->toggleFullScreen();
    // The outcome of the toggle is stored, not the wish, so a refused switch is recorded as 0.
    util::RegistryMap::lookup(kFullscreenKey).setFloat(fullscreen ? 1.0f : 0.0f);
    return true;
  }
  if (event.i == kKeyZ && (event.mod & Event::kModControl) != 0) {
    sWindowOps->iconify();
    return true;
  }
  if (event.i == kKeyG && (event.mod & Event::kModControl) != 0) {
    sWindowOps->toggleInputGrab();
    return true;
  }
  return false;
}

void KeyListener::handleViewerKey(const Event& event) {
  const int32_t key = event.i;
  if (key == kKeypadMinus) {
    // Adding kBankCount first keeps the remainder from going negative: from bank 0 this gives (0 +
    // 100 - 10) % 100 = 90.
    sAnimationBank = (sAnimationBank + kBankCount - kBankStep) % kBankCount;
  } else if (key == kKeypadPlus) {
    sAnimationBank = (sAnimationBank + kBankStep) % kBankCount;
  } else if (key >= kKeypad0 && key <= kKeypad9) {
    if (GameState::getViewerObjectID() == 0) return;
    try {
      // The bank supplies the tens and the key the units: bank 30 with keypad 4 (260 - 256) plays
      // animation 34. An ID that raises ObjectIDException is only logged, and the viewer carries
      // on.
      GetVisible(GameState::getViewerObjectID())->playAnimationByIndex(sAnimationBank + (key - kKeypad0));
    } catch (const ObjectIDException&) {
      ErrorLog::printError("BuildViewer: ObjectIDException encountered while trying to play animation.\n");
    }
  } else if (key == kKeyRight) {
    GameState::addViewerSpin(-kSpinStep);
  } else if (key == kKeyLeft) {
    GameState::addViewerSpin(kSpinStep);
  } else if (isShift(key)) {
    GameState::setMoveSpeedFactor(kFastMove);
  } else if (isCtrl(key)) {
    GameState::setMoveSpeedFactor(kSlowMove);
  } else if (key == kKeyL) {
    if (LightManager::isVertexLightingEnabled()) {
      LightManager::disableVertexLighting();
    } else {
      LightManager::enableVertexLighting();
    }
  } else if (key == kKeyQ) {
    // A reference into the flag table, so the assignment below changes the flag itself.
    bool& shown = namedFlags().get(kHudFlag);
    shown = !shown;
  } else if (key == kKeyEscape) {
    EventDispatcher::addEvent(Event(EvExitGame));
  }
}

bool KeyListener::handleEvent(Event& event) {
  const bool press = event.type == EvKeyPress;
  // F11 is not taken: after the report it goes on through the steps below like other presses.
  if (press && event.i == kKeyF11) {
    Profiler::getInstance()->report();
    Profiler::getInstance()->reset();
  }
  // Under the Glide renderer the window keys are not acted on here and count as ordinary presses.
  if (press && !GLDisplayManager_SDL::isGlideRenderer() && handleWindowKey(event)) return true;
  // The first byte is read as signed, so 0xE9 is stored as -23; an event without text gives 0.
  const int32_t ch = event.s.empty() ? 0 : static_cast<int32_t>(static_cast<signed char>(event.s[0]));
  if (press) {
    GameState::setLastKeyHit(ch);
    if (GameState::isViewerMode()) handleViewerKey(event);
  } else if (event.type == EvKeyRelease && GameState::isViewerMode() && (isShift(event.i) || isCtrl(event.i))) {
    GameState::setMoveSpeedFactor(kNormalMove);
  }
  return false;
}
