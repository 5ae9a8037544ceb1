#ifndef QV_UTIL_TOGGLEGLUTFILELOGGINGCOMMAND_H
#define QV_UTIL_TOGGLEGLUTFILELOGGINGCOMMAND_H

#include "util/ConsoleCommand.h"

// "toggleglutfilelogging": flips the flag outputObjects, which switches the
// per-frame records of the geometry dump on and off.
class ToggleGlutFileLoggingCommand : public ConsoleCommand {
public:
  ToggleGlutFileLoggingCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

#endif
