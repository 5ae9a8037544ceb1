#ifndef QV_TESTS_UTIL_PROBECOMMAND_H
#define QV_TESTS_UTIL_PROBECOMMAND_H

#include "util/ConsoleCommand.h"

#include <string>
#include <vector>

// A console command that records every word vector it is run with and
// replies with a fixed text. It leaves the registry when it goes.
class ProbeCommand : public ConsoleCommand {
public:
  // The source file puts the command into help's group of that folder.
  explicit ProbeCommand(const std::string& word, bool shown = false, const std::string& reply = "",
                        const char* sourceFile = __builtin_FILE())
      : ConsoleCommand(word, sourceFile), mShown(shown), mReply(reply) {}
  ~ProbeCommand() = default;

  std::string executeArgs(const Words& words) override {
    mRuns.push_back(words);
    return mReply;
  }
  std::string getUsage() override { return "probe usage\n"; }
  bool showInHelp() override { return mShown; }

  const std::vector<Words>& runs() const { return mRuns; }
  // The second word of every run ("" for a run without one), in order.
  std::vector<std::string> tags() const {
    std::vector<std::string> result;
    for (const Words& words : mRuns) result.push_back(words.size() > 1 ? words[1] : std::string());
    return result;
  }

private:
  bool mShown;
  std::string mReply;
  std::vector<Words> mRuns;
};

#endif
