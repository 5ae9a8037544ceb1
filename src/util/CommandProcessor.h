#ifndef QV_UTIL_COMMANDPROCESSOR_H
#define QV_UTIL_COMMANDPROCESSOR_H

#include <deque>
#include <set>
#include <string>
#include <vector>

// The one way command lines reach the console commands: a line run at once
// for the command console, completion of a typed command word, and queues
// that the main loop works off one line per pass (the main queue, and a
// stack of script queues filled by exec, the topmost worked off first).
//
// Processing is paused while the anonymous pause (the main loop's, set when
// the processor is made) is set or any named holder ("consoleMoving",
// "worldScenario") remains. Pauses do not nest.
class CommandProcessor {
public:
  using Queue = std::deque<std::string>;

  // The processor of the process, made on first use and never destroyed.
  static CommandProcessor* getInstance();

  // A processor of its own (paused, empty); the game uses getInstance.
  CommandProcessor();
  CommandProcessor(const CommandProcessor&) = delete;
  CommandProcessor& operator=(const CommandProcessor&) = delete;

  // Runs the line now, paused or not, and answers the command's reply,
  // which the log gets too (letter 'i' or 'X').
  std::string executeNow(const std::string& line);
  // Completes a line of one word (which it replaces, lower-cased and
  // possibly extended); answers the completion's reply.
  std::string complete(std::string& line);

  void queueCommand(const std::string& line);
  void pushScriptQueue();
  void queueScriptLine(const std::string& line);
  size_t getScriptDepth() const { return mScriptQueues.size(); }

  bool hasQueuedCommands() const;
  // The next line (topmost script queue first, then the main queue), or "".
  std::string popQueuedCommand();
  // Runs at most one queued line, when not paused; answers its reply.
  std::string processQueue();

  // The empty name is the main loop's anonymous pause.
  void pauseProcessing(const std::string& holder);
  void resumeProcessing(const std::string& holder);
  bool isPaused() const;

private:
  // Writes each line of a command's reply to the log.
  static void logReply(const std::string& word, const std::string& reply);

  void logPauseChange(const char* operation, const std::string& holder) const;

  Queue mMainQueue;
  std::vector<Queue> mScriptQueues;
  std::set<std::string> mPauseHolders;
  bool mAnonymousPause = true;
};

#endif
