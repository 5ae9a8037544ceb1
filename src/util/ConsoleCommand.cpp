#include "util/ConsoleCommand.h"

#include "util/CommandAnchors.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/StringUtil.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace {

const char kWordDelimiters[] = " \t\n";
const char kToggleWord[] = "toggle";
const char kNoMatch[] = "No commands match.";
const char kDuplicateCommands[] = "Oops! duplicate commands in the ConsoleCommand system!";
const char kPossibilities[] = "Possibilities:\n";
// Longer than any command word: the shortest candidate starts here.
constexpr size_t kNoCandidateLength = 999;

// Orders command words by the upper-case form of each character; a word that
// is the beginning of another sorts first.
struct CommandWordLess {
  bool operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      const int ca = std::toupper(static_cast<unsigned char>(a[i]));
      const int cb = std::toupper(static_cast<unsigned char>(b[i]));
      if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
  }
};

using Registry = std::map<std::string, ConsoleCommand*, CommandWordLess>;
using KeyBindings = std::map<unsigned int, std::string>;

// Made by the first use, which is usually a command's static constructor;
// never destroyed, so commands may be found until the process ends.
Registry& registry() {
  static Registry* commands = [] {
    linkCoreCommands();
    return new Registry;
  }();
  return *commands;
}

KeyBindings& keyBindings() {
  static KeyBindings bindings;
  return bindings;
}

// The groups of help's listing, in its order: the source folder that
// builds a command names its group.
struct CommandGroup {
  const char* folder;
  const char* name;
};
const CommandGroup kCommandGroups[] = {
    {"util", "console and debugging"}, {"event", "keys"},      {"gui", "console"},
    {"app", "game"},                   {"graphics", "graphics"}, {"world", "world"},
    {"consoleqv", "screens"},          {"construction", "screens"}, {"match", "match setup"},
};
const char kOtherGroup[] = "other";

// The group of a command built in the source file: the folder after the
// last "src/" of its path.
const char* groupOfSource(const char* sourceFile) {
  const std::string path = sourceFile != nullptr ? sourceFile : "";
  const size_t at = path.rfind("src/");
  if (at == std::string::npos) return kOtherGroup;
  const size_t begin = at + 4;
  const std::string folder = path.substr(begin, path.find('/', begin) - begin);
  for (const CommandGroup& group : kCommandGroups) {
    if (folder == group.folder) return group.name;
  }
  return kOtherGroup;
}

}  // namespace

ConsoleCommand::ConsoleCommand(const std::string& word, const char* sourceFile) : mGroup(groupOfSource(sourceFile)) {
  registry()[word] = this;
}

ConsoleCommand::~ConsoleCommand() {
  Registry& commands = registry();
  for (auto it = commands.begin(); it != commands.end();) {
    it = it->second == this ? commands.erase(it) : std::next(it);
  }
}

bool ConsoleCommand::showInHelp() { return false; }

ConsoleCommand* ConsoleCommand::find(const std::string& word) {
  Registry& commands = registry();
  auto it = commands.find(word);
  return it == commands.end() ? nullptr : it->second;
}

std::string ConsoleCommand::execute(std::string word, const Words& words) {
  ConsoleCommand* command = find(word);
  if (command == nullptr) {
    // A mistyped word is the player's input, not a fault of the game: a
    // warning in the log, and the reply tells the player.
    std::string reply = "Unrecognized Command: " + word;
    ErrorLog::printWarning("ConsoleCommand::execute: %s\n", reply.c_str());
    return reply;
  }
  if (ErrorLog::isEnabled('X')) ErrorLog::printString("Console command '" + word + " being executed now.");
  return command->executeArgs(words);
}

std::string ConsoleCommand::findMatches(std::string& partial, const Words& words) {
  if (words.size() != 1) return std::string();

  std::vector<std::string> candidates;
  size_t shortest = kNoCandidateLength;
  for (const auto& entry : registry()) {
    if (!entry.second->showInHelp()) continue;
    const std::string& word = entry.first;
    if (word.size() < partial.size() || word.compare(0, partial.size(), partial) != 0) continue;
    candidates.push_back(word);
    if (word.size() < shortest) shortest = word.size();
  }

  if (candidates.empty()) return kNoMatch;
  if (candidates.size() == 1) {
    partial = candidates.front() + " ";
    return std::string();
  }
  for (size_t i = partial.size();; ++i) {
    if (i >= shortest) return kDuplicateCommands;
    const char c = candidates.front()[i];
    for (const std::string& candidate : candidates) {
      if (candidate[i] != c) return kPossibilities + joinStrings(candidates, '\n');
    }
    partial += c;
  }
}

std::string ConsoleCommand::listShownCommands() {
  std::string listing;
  for (const auto& entry : registry()) {
    if (entry.second->showInHelp()) listing += entry.first + "\n";
  }
  return listing;
}

std::string ConsoleCommand::listCommandsByGroup() {
  std::vector<std::string> names;
  for (const CommandGroup& group : kCommandGroups) {
    bool seen = false;
    for (const std::string& name : names) seen = seen || name == group.name;
    if (!seen) names.push_back(group.name);
  }
  names.push_back(kOtherGroup);
  std::string listing;
  for (const std::string& name : names) {
    std::vector<std::string> words;
    for (const auto& entry : registry()) {
      if (name == entry.second->group()) words.push_back(entry.first);
    }
    if (words.empty()) continue;
    listing += name + ": ";
    for (size_t i = 0; i < words.size(); ++i) listing += (i > 0 ? ", " : "") + words[i];
    listing += "\n";
  }
  return listing;
}

void ConsoleCommand::bindKey(unsigned int key, const std::string& command) { keyBindings()[key] = command; }

void ConsoleCommand::unbindKey(unsigned int key) { keyBindings().erase(key); }

const std::string* ConsoleCommand::findKeyBinding(unsigned int key) {
  const auto it = keyBindings().find(key);
  return it == keyBindings().end() ? nullptr : &it->second;
}

void ConsoleCommand::executeKeyBinding(unsigned int key) {
  auto it = keyBindings().find(key);
  if (it == keyBindings().end()) return;
  // A copy: the command may bind or unbind keys while it runs.
  const std::string text = it->second;
  Words words;
  if (tokenize(text, kWordDelimiters, words) == 0) return;
  execute(words.front(), words);
}

std::string ConsoleCommand::toggleBool(const Words& words, const char* flagName) {
  NamedValueTable<bool>& flags = namedFlags();
  const bool* entry = flags.find(flagName);
  bool value = entry != nullptr && *entry;
  if (words.size() < 2) return std::string(flagName) + " is " + (value ? "1" : "0") + "\n";

  if (words[1] == kToggleWord) {
    value = !value;
  } else {
    value = std::strtol(words[1].c_str(), nullptr, 10) != 0;
  }
  flags.set(flagName, value);
  return std::string(flagName) + " is now " + (value ? "1" : "0") + "\n";
}
