/*
 * Shares one plain base object, built on first use.
 */
#include "consoleqv/ConsoleShellHost.h"

ConsoleShellHost::~ConsoleShellHost() = default;

ConsoleShellHost& ConsoleShellHost::neutral() {
  static ConsoleShellHost host;
  return host;
}
