// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "util/ExecCommand.h"

#include "util/CommandAnchors.h"
#include "util/CommandProcessor.h"
#include "util/ErrorLog.h"
#include "util/GameFileReader.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kLineBuffer = ExecCommand::kMaxLineLength + 1;
// What the buffer holds where the reader wrote nothing: anything but NUL.
constexpr int kUnwritten = 0x01;

ExecCommand theExecCommand;

}  // namespace

void anchorExecCommand() {}

ExecCommand::ExecCommand() : ConsoleCommand("exec") {}

std::string ExecCommand::getUsage() { return "Exec [filename]: Executes the commands stored in the specified file.\n"; }

bool ExecCommand::showInHelp() { return true; }

ExecCommand::LineRead ExecCommand::readLine(GameFileReader& file, std::string& line) {
  line.clear();
  char buffer[kLineBuffer];
  bool gotAny = false;
  bool nul = false;
  // A line longer than the buffer arrives in parts; only as much of it is
  // kept as tells whether it is too long.
  while (true) {
    // The reader ends what it stored with a NUL byte and leaves the rest of
    // the buffer as it was: with no NUL there before, the last one is that
    // end, so a NUL byte inside the line cannot hide its line feed.
    std::memset(buffer, kUnwritten, sizeof buffer);
    if (file.getline(buffer, kLineBuffer) != 1) break;
    gotAny = true;
    const void* end = memrchr(buffer, '\0', sizeof buffer);
    const size_t stored = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - buffer) : 0;
    const std::string part(buffer, stored);
    nul = nul || part.find('\0') != std::string::npos;
    if (line.size() <= kMaxLineLength) line += part.substr(0, kMaxLineLength + 1 - line.size());
    if (part.empty() || part.back() == '\n' || file.eof()) break;
  }
  const size_t cr = line.find('\r');
  if (cr != std::string::npos) line.erase(cr);
  const size_t lf = line.find('\n');
  if (lf != std::string::npos) line.erase(lf);
  if (!gotAny) return LineRead::kNothing;
  if (nul) return LineRead::kNul;
  return line.size() <= kMaxLineLength ? LineRead::kLine : LineRead::kTooLong;
}

std::string ExecCommand::executeArgs(const Words& words) {
  if (words.size() != 2) return getUsage();
  const std::string& name = words[1];
  CommandProcessor* processor = CommandProcessor::getInstance();
  if (processor->getScriptDepth() >= kMaxScriptDepth) {
    ErrorLog::printError("ExecCommand::executeArgs(%s): scripts nested more than %zu deep, not run\n", name.c_str(),
                         kMaxScriptDepth);
    return "Scripts nested too deeply: " + name + " not run.\n";
  }

  std::unique_ptr<GameFileReader> file = GameFileReader::open(name);
  if (file->eof()) {
    // Someone named this script: whatever the log level, it is said beside
    // the console's answer (a script named on the command line has no
    // other way to say it is missing).
    const std::string reply = "File not found: " + name + ".\n";
    ErrorLog::printString("exec: " + reply);
    return reply;
  }

  // The queue is pushed with its first line, so that no script queue on the
  // stack is ever empty (a script of nothing but over-long lines pushes none).
  bool pushed = false;
  std::string line;
  for (int lineNumber = 1; !file->eof(); ++lineNumber) {
    const LineRead read = readLine(*file, line);
    if (read == LineRead::kTooLong) {
      ErrorLog::printError("ExecCommand::executeArgs(%s): line %d is longer than %zu characters, skipped\n",
                           name.c_str(), lineNumber, kMaxLineLength);
      continue;
    }
    if (read == LineRead::kNul) {
      ErrorLog::printError("ExecCommand::executeArgs(%s): line %d holds a NUL byte, skipped\n", name.c_str(),
                           lineNumber);
      continue;
    }
    if (!pushed) processor->pushScriptQueue();
    pushed = true;
    processor->queueScriptLine(line);
    // A read that delivers nothing is the end, even from a reader that does
    // not say so: the loop never spins on a file it cannot read.
    if (read == LineRead::kNothing) break;
  }
  file->close();
  return std::string();
}
