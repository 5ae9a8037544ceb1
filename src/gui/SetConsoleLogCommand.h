#ifndef QV_GUI_SETCONSOLELOGCOMMAND_H
#define QV_GUI_SETCONSOLELOGCOMMAND_H

#include "util/ConsoleCommand.h"

// "setconsolelog [name]": with a name, the message log is written to that
// file (in the preferences directory unless the name begins with "/");
// alone, the log is closed.
class SetConsoleLogCommand : public ConsoleCommand {
public:
  SetConsoleLogCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// Keeps the command's unit (and so the command) in every program that
// makes a command console.
void anchorSetConsoleLogCommand();

#endif
