#ifndef QV_UTIL_HELPCOMMAND_H
#define QV_UTIL_HELPCOMMAND_H

#include "util/ConsoleCommand.h"

// "help": lists the shown commands of every subsystem and then every
// registered command by group, or the usage of one.
class HelpCommand : public ConsoleCommand {
public:
  HelpCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

#endif
