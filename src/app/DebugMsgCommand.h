#ifndef QV_APP_DEBUGMSGCOMMAND_H
#define QV_APP_DEBUGMSGCOMMAND_H

#include "util/ConsoleCommand.h"

// "debugmsg [colour] name [text...]": pins a named message on the debug HUD,
// changes its text and colour, or with no text deletes it.
class DebugMsg : public ConsoleCommand {
public:
  DebugMsg() : ConsoleCommand("debugmsg") {}

  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override { return true; }
};

#endif
