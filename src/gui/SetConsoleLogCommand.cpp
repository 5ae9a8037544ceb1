// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "gui/SetConsoleLogCommand.h"

#include "gui/EngineAccess.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_filenames.h"

namespace {

SetConsoleLogCommand theSetConsoleLogCommand;

}  // namespace

void anchorSetConsoleLogCommand() {}

SetConsoleLogCommand::SetConsoleLogCommand() : ConsoleCommand("setconsolelog") {}

std::string SetConsoleLogCommand::executeArgs(const Words& words) {
  if (words.size() > 2) return getUsage();
  if (words.size() == 2) {
    // The log is the player's file: it goes nowhere but the preferences
    // folder, whatever the path typed.
    if (!vesk_isprefsfilename(words[1].c_str())) {
      ErrorLog::printError("SetConsoleLog: refusing the log file %s: it lies outside the preferences folder\n",
                           words[1].c_str());
      return "Couldn't open log file " + words[1] + ": a log file stays inside the preferences folder.";
    }
    gui::openMessageLog(words[1]);
    // Only a log that is open now may be announced: a failed open leaves
    // none, and every line would be lost.
    if (!gui::isMessageLogOpen()) return "Couldn't open log file " + words[1] + ".";
    return "Beginning logging to " + words[1];
  }
  gui::closeMessageLog();
  return "Closing log.";
}

std::string SetConsoleLogCommand::getUsage() {
  return "SetConsoleLog [filename]: If filename specified, begins logging console messages to that file; if omitted, "
         "stops logging.\n";
}

bool SetConsoleLogCommand::showInHelp() { return true; }
