/*
 * Declares a debugging command that takes no arguments and is left out of the help, as showInHelp
 * answers false.
 */
#ifndef QV_CONSOLEQV_TOGGLECONSOLEHIERARCHY_H
#define QV_CONSOLEQV_TOGGLECONSOLEHIERARCHY_H

#include "util/ConsoleCommand.h"

// "toggleconsolehierarchy": flips the same switch as "toggleconsoledebug".
class ToggleConsoleHierarchy : public ConsoleCommand {
public:
  ToggleConsoleHierarchy();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override { return false; }
};

#endif
