/*
 * Flips the shared console debug switch and confirms it; with any argument after the command word
 * it returns the usage text and changes nothing.
 */
#include "consoleqv/ToggleConsoleHierarchy.h"

#include "consoleqv/ConsoleDebug.h"

ToggleConsoleHierarchy::ToggleConsoleHierarchy() : ConsoleCommand("toggleconsolehierarchy") {}

std::string ToggleConsoleHierarchy::executeArgs(const Words& words) {
  if (words.size() != 1) return getUsage();
  setConsoleDebug(!getConsoleDebug());
  return "Console debug hierarchy toggled.";
}

std::string ToggleConsoleHierarchy::getUsage() {
  return "ToggleConsoleHierarchy: Draws a tree of the console modes and components (for debugging).\n";
}
