#ifndef QV_CONSOLEQV_CONSOLESHELLHOOKS_H
#define QV_CONSOLEQV_CONSOLESHELLHOOKS_H

#include <functional>

// What the console needs of the shell above it: drawing one whole frame
// (and swapping it), one game frame into the current viewport without
// swapping (the scenario view's picture), the game's mode, and the display's gamma. Start-up
// fills it with one call; tests fill it with recording fakes. An empty hook
// does nothing and answers 0.
struct ConsoleShellHooks {
  std::function<void()> drawFrame;
  std::function<int()> gameMode;
  std::function<float()> getGamma;
  std::function<bool(float)> setGamma;
  std::function<void()> drawGameFrame;

  static const ConsoleShellHooks& installed();
  // Returns the hooks installed before.
  static ConsoleShellHooks install(const ConsoleShellHooks& hooks);
};

#endif
