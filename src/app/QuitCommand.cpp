#include "app/QuitCommand.h"

#include "app/GameState.h"

namespace {
QuitCommand sQuitCommand;
}  // namespace

void anchorQuitCommand() {}

QuitCommand::QuitCommand() : ConsoleCommand("quit") {}

std::string QuitCommand::executeArgs(const Words&) {
  GameState::setQuitting(true);
  return "Bye.";
}

std::string QuitCommand::getUsage() { return "Quit - Immediately exits the game.\n"; }

bool QuitCommand::showInHelp() { return true; }
