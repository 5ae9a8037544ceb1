#include "util/HelpCommand.h"

namespace {

const char kGroupedHeading[] = "\nEvery command, by group (help [command name] tells its use):\n";

}  // namespace

HelpCommand::HelpCommand() : ConsoleCommand("help") {}

std::string HelpCommand::executeArgs(const Words& words) {
  if (words.size() >= 3) return getUsage();
  // The shown commands first (the ones completion offers), then every
  // command of the game, the screens' and the match setup's among them.
  if (words.size() < 2) return listShownCommands() + kGroupedHeading + listCommandsByGroup();
  ConsoleCommand* command = find(words[1]);
  if (command == nullptr) return words[1] + ": unrecognized command.\n";
  return command->getUsage();
}

std::string HelpCommand::getUsage() {
  return "Help: outputs a list of all commands.\n"
         "Help [command name]: outputs usage information for the specified command.\n";
}

bool HelpCommand::showInHelp() { return true; }
