#ifndef QV_APP_SETGAMMACOMMAND_H
#define QV_APP_SETGAMMACOMMAND_H

#include "util/ConsoleCommand.h"

// "setgamma value": sets the display gamma (0 < value <= 2.0; "+" and "-"
// step it by 0.1) and stores it in "user/rodevedod/world/gamma". A value
// the display refuses is answered with a failure and stored nowhere.
class SetGammaCommand : public ConsoleCommand {
public:
  SetGammaCommand() : ConsoleCommand("setgamma") {}

  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override { return true; }
};

#endif
