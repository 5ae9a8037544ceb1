/*
 * Takes key presses and releases off SDL's queue and hands them to EventDispatcher as the
 * program's own events. init sets SDL's key repeat from the registry and turns on character
 * translation, which keyEvent relies on for an event's text. update then builds each event with
 * keyEvent and stamps its time just before posting it.
 */
#include "event/Keyboard.h"

#include "event/BindCommand.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTime.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

#include <SDL.h>

#include <iostream>
#include <string>

namespace {

constexpr const char* kRepeatDelayKey = "user/console/repeatDelay";
constexpr const char* kRepeatRateKey = "user/console/repeatRate";

int settingOr(const char* key, int fallback) {
  const util::RegEntry& entry = util::RegistryMap::lookup(key);
  return entry.exists() ? entry.getInt() : fallback;
}

Event keyEvent(const SDL_KeyboardEvent& key) {
  Event event(key.state == SDL_PRESSED ? EvKeyPress : EvKeyRelease);
  event.i = static_cast<int32_t>(key.keysym.sym);
  // Text is the character's Latin-1 byte; a character beyond Latin-1 is
  // written in UTF-8 (never as the character its low byte names), so that a
  // field that cannot show it refuses it as typed rather than as no key.
  const Uint16 unicode = key.keysym.unicode;
  if (unicode != 0 && unicode <= 0xff) {
    event.s.assign(1, static_cast<char>(unicode));
  } else if (unicode > 0xff && unicode < 0x800) {
    // Two bytes: 0x141 gives 0xc5 0x81.
    event.s = {static_cast<char>(0xc0 | (unicode >> 6)), static_cast<char>(0x80 | (unicode & 0x3f))};
  } else if (unicode >= 0x800) {
    // Three bytes: 0x20ac gives 0xe2 0x82 0xac.
    event.s = {static_cast<char>(0xe0 | (unicode >> 12)), static_cast<char>(0x80 | ((unicode >> 6) & 0x3f)),
               static_cast<char>(0x80 | (unicode & 0x3f))};
  }
  event.mod = Keyboard::getModifiers(key.keysym.mod);
  event.mask = Event::kMaskAll;
  return event;
}

}  // namespace

Keyboard* Keyboard::getInstance() {
  BindCommand::anchor();
  static Keyboard* instance = new Keyboard;  // lives to the end of the process
  return instance;
}

bool Keyboard::init() {
  const bool acquired = reacquire();
  ErrorLog::printInfo("Successfully Initialized Keyboard\n");
  // The second value is used as the interval between repeats, so a larger "repeatRate" repeats
  // more slowly.
  setKeyRepeat(settingOr(kRepeatDelayKey, kDefaultRepeatDelay), settingOr(kRepeatRateKey, kDefaultRepeatInterval));
  // Without this SDL leaves keysym.unicode at zero, and keyEvent would add no text.
  SDL_EnableUNICODE(1);
  return acquired;
}

// Both values are in milliseconds; a delay of 0 turns key repeat off.
void Keyboard::setKeyRepeat(int delay, int interval) { SDL_EnableKeyRepeat(delay, interval); }

bool Keyboard::update() {
  SDL_Event taken[kEventsPerFrame];
  // The mask leaves other kinds of event, such as mouse buttons, in the queue for their own
  // readers. SDL_PeepEvents does not pump, so only events SDL has already gathered are seen. On an
  // error it returns -1 and the loop does not run.
  const int count =
      SDL_PeepEvents(taken, kEventsPerFrame, SDL_GETEVENT, SDL_EVENTMASK(SDL_KEYDOWN) | SDL_EVENTMASK(SDL_KEYUP));
  for (int k = 0; k < count; ++k) {
    const SDL_KeyboardEvent& key = taken[k].key;
    Event event = keyEvent(key);
    ErrorLog::printWarning("Got a key: %s == %c\n", SDL_GetKeyName(key.keysym.sym), static_cast<int>(key.keysym.sym));
    event.time = EventTime::now();
    EventDispatcher::addEvent(event);
  }
  return true;
}

// The shift, control and alt masks each cover the left and right key, so either one sets the bit.
// SDL modifiers not tested here are dropped.
int32_t Keyboard::getModifiers(int sdlModState) {
  int32_t bits = 0;
  if (sdlModState & KMOD_SHIFT) bits |= Event::kModShift;
  if (sdlModState & KMOD_CTRL) bits |= Event::kModControl;
  if (sdlModState & KMOD_ALT) bits |= Event::kModAlt;
  if (sdlModState & KMOD_CAPS) bits |= Event::kModCapsLock;
  if (sdlModState & KMOD_NUM) bits |= Event::kModNumLock;
  return bits;
}

bool Keyboard::reacquire() { return true; }

void Keyboard::unacquire() {}

bool Keyboard::close() { return true; }

bool Keyboard::keyDown() {
  std::cerr << "Keyboard::keyDown() not yet implemented!" << std::endl;
  return false;
}
