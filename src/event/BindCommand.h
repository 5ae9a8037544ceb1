#ifndef QV_EVENT_BINDCOMMAND_H
#define QV_EVENT_BINDCOMMAND_H

#include "util/ConsoleCommand.h"

#include <string>

// "bind KEY command words...": ties the key to a console command line,
// which the console runs on each press of the key its GUI does not take.
// "bind KEY" shows the tie. Keys are named as SDL names them, with '_' for
// a blank and letter case ignored ("page_up", "F1", "LEFT_CTRL").
class BindCommand : public ConsoleCommand {
public:
  static constexpr int kReplyBufferSize = 1024;

  BindCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;

  // The SDL key code of a typed key name, -1 when no key has that name.
  static int lookupKey(const std::string& typedName);
  // The reply for a key name that names no key; with the example COMMA
  // only where the name was to be shown.
  static std::string invalidKeyReply(const std::string& typedName, bool withComma);
  // A reply cut to fit the reply buffer, still ending in a line feed when
  // it did.
  static std::string fitReply(std::string reply);

  // Keeps this unit, and so both commands, in every program that reads the
  // keyboard.
  static void anchor();
};

#endif
