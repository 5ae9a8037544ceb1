/*
 * Gives console scripts a command that ignores its words and returns an empty reply.
 */
#include "util/RemCommand.h"

RemCommand::RemCommand() : ConsoleCommand("rem") {}

std::string RemCommand::executeArgs(const Words&) { return std::string(); }

std::string RemCommand::getUsage() { return "Rem: this command is ignored.\n"; }

bool RemCommand::showInHelp() { return true; }
