/*
 * Turns command lines into calls on the registered console commands, either at once or from
 * queues. Queued lines leave through popQueuedCommand, and processQueue hands each to executeNow,
 * the same path a directly run line takes. Script queues form a stack that is emptied before the
 * main queue gets a turn. The pause state holds back processQueue alone; queueing, popping and
 * executeNow ignore it.
 */
#include "util/CommandProcessor.h"

#include "util/Assert.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace {
const char kWordDelimiters[] = " \n\t";
}

CommandProcessor* CommandProcessor::getInstance() {
  static CommandProcessor* const instance = new CommandProcessor;
  return instance;
}

CommandProcessor::CommandProcessor() = default;

std::string CommandProcessor::executeNow(const std::string& line) {
  ConsoleCommand::Words words;
  if (tokenize(line, kWordDelimiters, words) == 0) return std::string();
  std::string word = words.front();
  // Only this copy is lower-cased; words keeps the typed spelling, so the command sees its
  // arguments unchanged.
  toLowerCase(word);
  std::string reply = ConsoleCommand::execute(word, words);
  logReply(word, reply);
  return reply;
}

void CommandProcessor::logReply(const std::string& word, const std::string& reply) {
  // A script's author reads in the log what the console answered: with
  // information on ("Info: Console: word: line"), or beside the line that
  // names the command as it runs.
  const bool info = ErrorLog::isEnabled('i');
  if (reply.empty() || (!info && !ErrorLog::isEnabled('X'))) return;
  std::vector<std::string> lines;
  tokenize(reply, "\n", lines);
  for (const std::string& line : lines) {
    if (info) {
      ErrorLog::printInfo("Console: %s: %s\n", word.c_str(), line.c_str());
    } else {
      ErrorLog::printString("Console: " + word + ": " + line);
    }
  }
}

std::string CommandProcessor::complete(std::string& line) {
  ConsoleCommand::Words words;
  if (tokenize(line, kWordDelimiters, words) != 1) return std::string();
  std::string word = words.front();
  // findMatches compares the partial word with the registered spelling case by case, so "SHO" must
  // become "sho" to match "show".
  toLowerCase(word);
  std::string reply = ConsoleCommand::findMatches(word, words);
  // The line changes even when nothing matches: surrounding blanks go and the word stays
  // lower-cased. A single match also ends in a space, ready for an argument.
  line = word;
  return reply;
}

void CommandProcessor::queueCommand(const std::string& line) { mMainQueue.push_back(line); }

void CommandProcessor::pushScriptQueue() { mScriptQueues.emplace_back(); }

void CommandProcessor::queueScriptLine(const std::string& line) {
  if (mScriptQueues.empty()) {
    QV_ASSERT(!mScriptQueues.empty());
    pushScriptQueue();
  }
  mScriptQueues.back().push_back(line);
}

bool CommandProcessor::hasQueuedCommands() const { return !mMainQueue.empty() || !mScriptQueues.empty(); }

// With a1 and a2 queued, if a1 pushes a script queue holding b1, the order is a1, b1, a2, then the
// main queue.
std::string CommandProcessor::popQueuedCommand() {
  // A script queue leaves the stack with its last line, before that line
  // runs: an exec on the last line of a script replaces the script's queue.
  while (!mScriptQueues.empty()) {
    Queue& top = mScriptQueues.back();
    if (top.empty()) {  // never left on the stack; tolerated all the same
      mScriptQueues.pop_back();
      continue;
    }
    // The text is moved out first, because pop_front and pop_back destroy the string and the queue
    // that top refers to.
    std::string line = std::move(top.front());
    top.pop_front();
    if (top.empty()) mScriptQueues.pop_back();
    return line;
  }
  if (mMainQueue.empty()) return std::string();
  std::string line = std::move(mMainQueue.front());
  mMainQueue.pop_front();
  return line;
}

std::string CommandProcessor::processQueue() {
  if (isPaused() || !hasQueuedCommands()) return std::string();
  // The line has left its queue before it runs, so the command may itself queue lines or pause; a
  // pause takes effect at the next call.
  return executeNow(popQueuedCommand());
}

void CommandProcessor::pauseProcessing(const std::string& holder) {
  if (holder.empty()) {
    if (mAnonymousPause) return;
    mAnonymousPause = true;
  } else {
    // Holders are a set: the same name paused twice is released by one resume.
    mPauseHolders.insert(holder);
  }
  logPauseChange("pauseProcessing", holder);
}

void CommandProcessor::resumeProcessing(const std::string& holder) {
  if (holder.empty()) {
    if (!mAnonymousPause) return;
    mAnonymousPause = false;
  } else {
    mPauseHolders.erase(holder);
  }
  logPauseChange("resumeProcessing", holder);
}

bool CommandProcessor::isPaused() const { return mAnonymousPause || !mPauseHolders.empty(); }

// Called after the change, so resuming one holder while another remains logs "paused."
void CommandProcessor::logPauseChange(const char* operation, const std::string& holder) const {
  if (!ErrorLog::isEnabled('R')) return;
  ErrorLog::printString(std::string("CommandProcessor: ") + operation + "(" + holder + ") - currently " +
                        (isPaused() ? "paused." : "active."));
}
