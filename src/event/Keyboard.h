#ifndef QV_EVENT_KEYBOARD_H
#define QV_EVENT_KEYBOARD_H

#include <cstdint>

// Turns SDL's key events into "KeyPress" and "KeyRelease" events: the frame
// loop's input step calls update() once per frame. Also converts SDL's
// modifier state into the event modifier bits.
class Keyboard {
public:
  static constexpr int kEventsPerFrame = 32;  // the rest wait for the next frame
  static constexpr int kDefaultRepeatDelay = 500;
  static constexpr int kDefaultRepeatInterval = 100;
  static constexpr int kLastKeyCode = 321;  // key codes run from 0 to this

  // Made on first use, never destroyed.
  static Keyboard* getInstance();

  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Key repeat from "user/console/repeatDelay" and "user/console/repeatRate",
  // and character translation on.
  bool init();
  void setKeyRepeat(int delay, int interval);
  // Posts the key events SDL has queued, at most kEventsPerFrame of them.
  bool update();
  // Event modifier bits (Event::kModShift ...) of an SDL modifier state.
  static int32_t getModifiers(int sdlModState);

  bool reacquire();
  void unacquire();
  bool close();
  bool keyDown();

private:
  Keyboard() = default;
};

#endif
