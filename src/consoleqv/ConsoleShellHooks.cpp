/*
 * Keeps one process-wide set of hooks, empty at first; installing swaps the whole set, so hooks
 * left out become empty.
 */
#include "consoleqv/ConsoleShellHooks.h"

namespace {
ConsoleShellHooks& current() {
  static ConsoleShellHooks hooks;
  return hooks;
}
}  // namespace

const ConsoleShellHooks& ConsoleShellHooks::installed() { return current(); }

ConsoleShellHooks ConsoleShellHooks::install(const ConsoleShellHooks& hooks) {
  ConsoleShellHooks previous = current();
  current() = hooks;
  return previous;
}
