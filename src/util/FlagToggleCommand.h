#ifndef QV_UTIL_FLAGTOGGLECOMMAND_H
#define QV_UTIL_FLAGTOGGLECOMMAND_H

#include "util/ConsoleCommand.h"

// A command that shows or sets one flag of the named flag table: alone it
// replies the flag's value, with one argument it sets it (see toggleBool),
// with more it replies its usage. The reply names the flag, not the word.
class FlagToggleCommand : public ConsoleCommand {
public:
  // The flag name and the usage must outlive the command (string literals).
  FlagToggleCommand(const char* word, const char* flagName, const char* usage, bool shown,
                    const char* sourceFile = __builtin_FILE());
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;

private:
  const char* mFlagName;
  const char* mUsage;
  bool mShown;
};

#endif
