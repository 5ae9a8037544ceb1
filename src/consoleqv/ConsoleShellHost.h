#ifndef QV_CONSOLEQV_CONSOLESHELLHOST_H
#define QV_CONSOLEQV_CONSOLESHELLHOST_H

#include "util/HostSlot.h"

// What the console needs of the shell above it: drawing one whole frame
// (and swapping it), one game frame into the current viewport without
// swapping (the scenario view's picture), the game's mode, and the
// display's gamma. Start-up installs the shell's host; tests install
// recording fakes. This base is the answer with none installed: it draws
// nothing and answers 0 (and refuses a gamma).
class ConsoleShellHost : public util::HostSlot<ConsoleShellHost> {
public:
  // The setting that keeps the display's gamma between runs.
  static constexpr const char* kGammaKey = "user/rodevedod/world/gamma";

  virtual ~ConsoleShellHost();

  virtual void drawFrame() {}
  virtual void drawGameFrame() {}
  // The game mode (GameMode's kInGame or kInConsole).
  virtual int getGameMode() { return 0; }
  virtual float getGamma() { return 0.0f; }
  // Whether the display took the gamma.
  virtual bool setGamma(float gamma) {
    (void)gamma;
    return false;
  }

  static ConsoleShellHost& neutral();
};

#endif
