/*
 * Passes the command's words to toggleBool under a fixed flag name, or answers the usage when
 * there are too many.
 */
#include "util/FlagToggleCommand.h"

namespace {
// The command word and one argument; a third word gives the usage.
constexpr size_t kMaxToggleWords = 2;
}

FlagToggleCommand::FlagToggleCommand(const char* word, const char* flagName, const char* usage, bool shown,
                                     const char* sourceFile)
    : ConsoleCommand(word, sourceFile), mFlagName(flagName), mUsage(usage), mShown(shown) {}

std::string FlagToggleCommand::executeArgs(const Words& words) {
  if (words.size() > kMaxToggleWords) return getUsage();
  return toggleBool(words, mFlagName);
}

std::string FlagToggleCommand::getUsage() { return mUsage; }

bool FlagToggleCommand::showInHelp() { return mShown; }
