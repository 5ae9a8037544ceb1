// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "util/ToggleGlutFileLoggingCommand.h"

#include "util/CommandAnchors.h"
#include "util/NamedValueTable.h"

namespace {

const char kLoggingFlag[] = "outputObjects";

ToggleGlutFileLoggingCommand theToggleGlutFileLoggingCommand;

}  // namespace

void anchorGlutFileLoggingCommand() {}

ToggleGlutFileLoggingCommand::ToggleGlutFileLoggingCommand() : ConsoleCommand("toggleglutfilelogging") {}

std::string ToggleGlutFileLoggingCommand::executeArgs(const Words& words) {
  if (words.size() > 1) return getUsage();
  NamedValueTable<bool>& flags = namedFlags();
  const bool wasOn = flags.get(kLoggingFlag);
  flags.set(kLoggingFlag, !wasOn);
  return std::string("GLUT file logging is now ") + (wasOn ? "off." : "on.");
}

std::string ToggleGlutFileLoggingCommand::getUsage() {
  return "ToggleGlutFileLogging: turns logging of object positions to the glut file on/off.\n";
}

bool ToggleGlutFileLoggingCommand::showInHelp() { return false; }
