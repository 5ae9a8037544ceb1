#include "util/HelpCommand.h"

HelpCommand::HelpCommand() : ConsoleCommand("help") {}

std::string HelpCommand::executeArgs(const Words& words) {
  if (words.size() >= 3) return getUsage();
  if (words.size() < 2) return listShownCommands();
  ConsoleCommand* command = find(words[1]);
  if (command == nullptr) return words[1] + ": unrecognized command.\n";
  return command->getUsage();
}

std::string HelpCommand::getUsage() {
  return "Help: outputs a list of all commands.\n"
         "Help [command name]: outputs usage information for the specified command.\n";
}

bool HelpCommand::showInHelp() { return true; }
