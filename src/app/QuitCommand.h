#ifndef QV_APP_QUITCOMMAND_H
#define QV_APP_QUITCOMMAND_H

#include "util/ConsoleCommand.h"

// "quit": queues the ExitGame event, whatever words follow; the game handler
// sets the quit flag when it is delivered, and the game ends at the end of
// that frame.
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
