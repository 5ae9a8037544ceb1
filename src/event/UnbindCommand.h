#ifndef QV_EVENT_UNBINDCOMMAND_H
#define QV_EVENT_UNBINDCOMMAND_H

#include "util/ConsoleCommand.h"

#include <string>

// "unbind KEY": removes the key's tie to a console command line.
class UnbindCommand : public ConsoleCommand {
public:
  UnbindCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

#endif
