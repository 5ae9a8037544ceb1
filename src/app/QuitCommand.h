#ifndef QV_APP_QUITCOMMAND_H
#define QV_APP_QUITCOMMAND_H

#include "util/ConsoleCommand.h"

// "quit": ends the game at the end of the frame, whatever words follow.
// Least form: it sets the quit flag itself; with the game handler it posts
// the ExitGame event that sets it.
class QuitCommand : public ConsoleCommand {
public:
  QuitCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// Keeps the command's unit in every program that links the shell.
void anchorQuitCommand();

#endif
