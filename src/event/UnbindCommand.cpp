/*
 * Implements the console's "unbind" command: it looks the key name up through BindCommand, then
 * releases the key.
 */
#include "event/UnbindCommand.h"

#include "event/BindCommand.h"

UnbindCommand::UnbindCommand() : ConsoleCommand("unbind") {}

std::string UnbindCommand::executeArgs(const Words& words) {
  // The command word itself counts, so exactly one key name must follow.
  if (words.size() != 2) return getUsage();
  const int key = BindCommand::lookupKey(words[1]);
  if (key < 0) return BindCommand::fitReply(BindCommand::invalidKeyReply(words[1], false));
  unbindKey(static_cast<unsigned int>(key));
  // An empty reply means success.
  return std::string();
}

std::string UnbindCommand::getUsage() {
  return "Unbind [keyname]: Release any commands bound to the key specified by [keyname].  Try 'help bind' for "
         "more information.\n";
}

bool UnbindCommand::showInHelp() { return true; }
