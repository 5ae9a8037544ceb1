#ifndef QV_UTIL_EXECCOMMAND_H
#define QV_UTIL_EXECCOMMAND_H

#include "util/ConsoleCommand.h"

class GameFileReader;

// "exec <file>": queues the lines of a console script on a new script queue
// of the command processor, to run one per pass of the main loop. A script
// that runs exec has the new script run whole before its own next line.
class ExecCommand : public ConsoleCommand {
public:
  // The longest script line; a longer one is reported and skipped whole.
  static constexpr size_t kMaxLineLength = 255;
  // Scripts running scripts may stack this many script queues; an exec
  // beyond that is refused, so a script that runs itself cannot grow the
  // queues without end.
  static constexpr size_t kMaxScriptDepth = 64;

  ExecCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;

private:
  enum class LineRead { kLine, kTooLong, kNul, kNothing };
  // Reads the next line of the file, cut at its first carriage return or
  // line feed. kTooLong when it was longer than the limit (all of it has then
  // been read and dropped), kNul when it holds a NUL byte (a damaged line:
  // it is not run), kNothing when the reader delivered nothing.
  static LineRead readLine(GameFileReader& file, std::string& line);
};

#endif
