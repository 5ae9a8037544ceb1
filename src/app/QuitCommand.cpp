// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "app/QuitCommand.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"

namespace {
QuitCommand sQuitCommand;
}  // namespace

void anchorQuitCommand() {}

QuitCommand::QuitCommand() : ConsoleCommand("quit") {}

std::string QuitCommand::executeArgs(const Words&) {
  EventDispatcher::addEvent(Event(EvExitGame));
  return "Bye.";
}

std::string QuitCommand::getUsage() { return "Quit - Immediately exits the game.\n"; }

bool QuitCommand::showInHelp() { return true; }
