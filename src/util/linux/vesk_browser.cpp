/*
 * Opens a web address in a browser. The command comes from an environment variable or, when that
 * is unset or empty, from the first table row that suits the display and whose program is found.
 * It is split into words before the address goes in, so blanks or "||" in the address stay inside
 * one word. The alternatives then run through fork and execvp, in the foreground or detached. The
 * result is 0 for success, -1 for a failure on this side, or otherwise a raw wait status.
 */
#include "util/linux/vesk_browser.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_pathsearch.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kBrowserVariable = "VESK_BROWSER";
const char* const kDisplayVariable = "DISPLAY";
const char* const kAddressMark = "%s";
const char* const kAlternative = "||";
const char* const kBackground = "&";
// The shell's status for a program it cannot start.
constexpr int kCannotRun = 127;

struct BrowserRow {
  bool needsDisplay;
  const char* program;
  const char* command;
};

// The order is the preference, as the first usable row wins. The text browsers appear twice:
// inside an xterm when there is a display, and directly when there is none.
const BrowserRow kBrowsers[] = {
    {true, "gnome-moz-remote", "gnome-moz-remote --newwin %s"},
    {true, "netscape", "netscape -remote 'openURL(%s,new-window)' || netscape %s"},
    {true, "mozilla", "mozilla %s &"},
    {true, "opera", "opera -page='%s' &"},
    {true, "links", "xterm -T \"Web Browser\" -e links %s &"},
    {true, "lynx", "xterm -T \"Web Browser\" -e lynx %s &"},
    {false, "links", "links %s"},
    {false, "lynx", "lynx %s"},
};

// The quoted flag lets parseCommand tell an operator from the same characters in quotes, which are
// an ordinary argument.
struct Word {
  std::string text;
  bool quoted = false;
};

// Splits at blanks outside quotes; quotes group and are dropped. False for
// an unclosed quote.
bool splitWords(const std::string& command, std::vector<Word>& words) {
  Word word;
  bool inWord = false;
  char quote = 0;
  for (char c : command) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word.text += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      word.quoted = true;
      // Set at the opening quote already, so that '' still yields an empty word.
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word = Word();
      inWord = false;
    } else {
      word.text += c;
      inWord = true;
    }
  }
  if (quote != 0) return false;
  if (inWord) words.push_back(word);
  return true;
}

std::string withAddress(const std::string& word, const std::string& address) {
  std::string result;
  size_t start = 0;
  // The search resumes behind the mark in the original word, so a "%s" within the address is not
  // replaced again. With the address ADDR, "-page=%s" becomes "-page=ADDR".
  for (size_t mark = word.find(kAddressMark); mark != std::string::npos; mark = word.find(kAddressMark, start)) {
    result += word.substr(start, mark - start) + address;
    start = mark + 2;
  }
  return result + word.substr(start);
}

// The command's alternatives as argument vectors, the address put in.
struct Command {
  std::vector<std::vector<std::string>> alternatives;
  bool background = false;
};

bool parseCommand(const std::string& format, const std::string& address, Command& command) {
  std::vector<Word> words;
  if (!splitWords(format, words)) return false;
  // Only a final unquoted "&" means background; anywhere else it is passed on as an argument.
  if (!words.empty() && !words.back().quoted && words.back().text == kBackground) {
    command.background = true;
    words.pop_back();
  }
  command.alternatives.emplace_back();
  for (const Word& word : words) {
    if (!word.quoted && word.text == kAlternative) {
      command.alternatives.emplace_back();
    } else {
      command.alternatives.back().push_back(withAddress(word.text, address));
    }
  }
  // Rejects a blank command as well as "a ||" and "|| b", so that every argument vector has a
  // program in argv[0].
  for (const auto& alternative : command.alternatives) {
    if (alternative.empty()) return false;
  }
  return true;
}

// Runs each alternative until one exits with 0. Only fork, execvp, waitpid
// and _exit are called, so it may run in a freshly forked child.
int runAlternatives(const std::vector<std::vector<char*>>& argvs) {
  int status = -1;
  for (const std::vector<char*>& argv : argvs) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      execvp(argv[0], argv.data());
      // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
      // from the parent.
      _exit(kCannotRun);
    }
    if (waitpid(child, &status, 0) < 0) return -1;
    // This is the raw status: a program that cannot start exits with 127, which arrives as 127 *
    // 256 = 32512, and the next alternative is tried. After the last one, its status is the
    // result.
    if (status == 0) break;
  }
  return status;
}

int runCommand(Command& command) {
  // Everything the children need is built before the first fork.
  std::vector<std::vector<char*>> argvs;
  for (std::vector<std::string>& alternative : command.alternatives) {
    std::vector<char*> argv;
    // These pointers lead into the command's own strings, which must stay unchanged until the
    // children have started.
    for (std::string& word : alternative) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    argvs.push_back(argv);
  }
  if (!command.background) return runAlternatives(argvs);
  // Left running: a child starts the command in a grandchild and ends at
  // once, so that nothing is left to reap.
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (fork() == 0) _exit(runAlternatives(argvs) == 0 ? 0 : 1);
    _exit(0);
  }
  int status = -1;
  if (waitpid(child, &status, 0) < 0) return -1;
  // This status belongs to the short-lived child, so 0 does not tell whether the browser started.
  return status;
}

}  // namespace

int vesk_launchbrowser(const char* address) {
  // A leading '-' would make the browser take the address for an option.
  if (address == nullptr || address[0] == '\0' || address[0] == '-') {
    ErrorLog::printError("vesk_launchbrowser: refusing the web address \"%s\"\n", address ? address : "");
    return -1;
  }
  std::string format;
  const char* chosen = std::getenv(kBrowserVariable);
  if (chosen != nullptr && chosen[0] != '\0') {
    format = chosen;
  } else {
    const bool haveDisplay = std::getenv(kDisplayVariable) != nullptr;
    for (const BrowserRow& row : kBrowsers) {
      // Both must agree: with a display set, the rows for plain terminals are passed over, and the
      // other way round.
      if (row.needsDisplay == haveDisplay && vesk_findinpath(row.program)) {
        format = row.command;
        break;
      }
    }
  }
  if (format.empty()) return -1;
  Command command;
  if (!parseCommand(format, address, command)) {
    ErrorLog::printError("vesk_launchbrowser: cannot run the browser command \"%s\"\n", format.c_str());
    return -1;
  }
  return runCommand(command);
}
