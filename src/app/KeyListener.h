#ifndef QV_APP_KEYLISTENER_H
#define QV_APP_KEYLISTENER_H

// The handler of the program's global keys: the window keys (Alt+Return
// full screen, Ctrl+Z minimise, Ctrl+G input grab) in every mode, F11 for
// the profiler report, and in model-viewer mode the viewer's keys (spin,
// animations, lighting, HUD, camera speed, quit). It records the character
// of every key press for scripts. Only the window keys are taken.
#include "event/Event.h"
#include "event/EventHandler.h"

#include <cstdint>

class KeyListener : public event::EventHandler {
public:
  // The window operations the window keys use; SDL's unless a test gives
  // its own. toggleFullScreen answers whether the window is now full screen.
  struct WindowOps {
    bool (*toggleFullScreen)();
    void (*iconify)();
    void (*toggleInputGrab)();
  };

  // The one listener, made on first use and kept for the whole run.
  static KeyListener* getInstance();
  // Null puts SDL's operations back.
  static void setWindowOps(const WindowOps* ops);
  // The animation bank the keypad digits are added to (0, 10, ... 90).
  static int32_t getAnimationBank() { return sAnimationBank; }
  static void resetAnimationBank() { sAnimationBank = 0; }

  bool handleEvent(Event& event) override;

private:
  bool handleWindowKey(const Event& event);
  void handleViewerKey(const Event& event);

  static int32_t sAnimationBank;
};

#endif
