#ifndef QV_UTIL_CONSOLECOMMAND_H
#define QV_UTIL_CONSOLECOMMAND_H

#include <string>
#include <vector>

// A typed console command. Constructing a command object enters it into the
// process-wide registry under its command word; from then on a command line
// whose first word names it runs the object's executeArgs and yields a reply
// text. Lookups ignore case. The command word is not kept in the object: it
// is only the object's key in the registry, which does not own its commands.
//
// Commands are static objects, built before the program's entry runs in an
// order that is not defined; the registry is made by whichever use reaches it
// first. A command object that lives in a static library only exists when its
// unit is linked in: a subsystem that keeps its commands in a unit nothing
// else refers to must give that unit an anchor its own code calls.
class ConsoleCommand {
public:
  using Words = std::vector<std::string>;

  // Registers this object under the word. A word already registered (equal
  // without regard to case) keeps its first spelling and now names this object.
  // The source file that builds the command (the caller's, by default) puts
  // it into the group that help lists it under: the subsystem's folder.
  explicit ConsoleCommand(const std::string& word, const char* sourceFile = __builtin_FILE());
  ConsoleCommand(const ConsoleCommand&) = delete;
  ConsoleCommand& operator=(const ConsoleCommand&) = delete;

  // Runs the command. words[0] is the command word as it stood in the line,
  // the rest are its arguments. The reply may be empty.
  virtual std::string executeArgs(const Words& words) = 0;
  // One or more lines, each ended by a line feed.
  virtual std::string getUsage() = 0;
  // Whether help lists the command and completion offers it.
  virtual bool showInHelp();

  // Runs the command registered under the word, or replies
  // "Unrecognized Command: " plus the word (and logs it as a warning).
  static std::string execute(std::string word, const Words& words);

  // Completes the only word of a line: extends the partial word to the
  // longest beginning shared by the shown commands that start with it, and
  // replies with the choices left (see the .cpp for the exact replies).
  static std::string findMatches(std::string& partial, const Words& words);

  // The registered command of the word (case ignored), or null.
  static ConsoleCommand* find(const std::string& word);
  // Every shown command word in registry order, each followed by a line feed.
  static std::string listShownCommands();
  // Every registered command word, shown or not, one line per group:
  // "match setup: loadscenario, nolimits, ...\n", the groups in a fixed
  // order, the words of each in registry order.
  static std::string listCommandsByGroup();
  // The group help lists the command under ("console", "match setup", ...).
  const char* group() const { return mGroup; }

  // Key bindings: SDL key symbol values to command texts.
  static void bindKey(unsigned int key, const std::string& command);
  static void unbindKey(unsigned int key);
  // The command text bound to the key, or null; valid until the key's
  // binding changes.
  static const std::string* findKeyBinding(unsigned int key);
  // Runs the command bound to the key at once, outside the command queue,
  // and drops its reply. A key without binding does nothing.
  static void executeKeyBinding(unsigned int key);

  // The shared body of the flag toggles: one word shows the flag, two words
  // set it ("toggle" flips it, anything else is read as a decimal number).
  // The name must outlive the flag table (a string literal).
  static std::string toggleBool(const Words& words, const char* flagName);

protected:
  // The registry does not own its commands; a command that goes away takes
  // its entry with it, so the registry never reaches a dead object.
  ~ConsoleCommand();

private:
  const char* mGroup;
};

#endif
