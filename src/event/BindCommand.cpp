// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "event/BindCommand.h"

#include "event/Keyboard.h"
#include "event/UnbindCommand.h"
#include "util/StringUtil.h"

#include <SDL.h>

#include <algorithm>

namespace {

// The parenthesis opened here is closed by invalidKeyReply, after the optional COMMA example.
constexpr const char* kInvalidKey = " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL";

// The two commands of the keyboard, made before the program's entry runs.
BindCommand gBindCommand;
UnbindCommand gUnbindCommand;

}  // namespace

BindCommand::BindCommand() : ConsoleCommand("bind") {}

void BindCommand::anchor() {}

// Tries the key codes in ascending order and returns the first whose SDL name matches, so
// "page_up" is compared as "page up".
int BindCommand::lookupKey(const std::string& typedName) {
  std::string name = typedName;
  std::replace(name.begin(), name.end(), '_', ' ');
  for (int code = 0; code <= Keyboard::kLastKeyCode; ++code) {
    if (compareNoCase(name.c_str(), SDL_GetKeyName(static_cast<SDLKey>(code))) == 0) return code;
  }
  return -1;
}

std::string BindCommand::invalidKeyReply(const std::string& typedName, bool withComma) {
  return typedName + kInvalidKey + (withComma ? ", COMMA)\n" : ")\n");
}

std::string BindCommand::fitReply(std::string reply) {
  // One byte of the buffer stays free, leaving 1023 characters. A longer reply ending in a line
  // feed keeps its first 1022 characters and gets the line feed back as the last one.
  const size_t room = kReplyBufferSize - 1;
  if (reply.size() <= room) return reply;
  const bool endsLine = reply.back() == '\n';
  reply.resize(room);
  if (endsLine) reply.back() = '\n';
  return reply;
}

// The word count picks the action: one word gives the usage, two show the binding, three or more
// set it. The key is looked up before that choice, and a negative code must be turned away before
// the casts to unsigned.
std::string BindCommand::executeArgs(const Words& words) {
  if (words.size() < 2) return getUsage();
  const std::string& keyName = words[1];
  const int key = lookupKey(keyName);
  if (words.size() == 2) {
    if (key < 0) return fitReply(invalidKeyReply(keyName, true));
    const std::string* bound = findKeyBinding(static_cast<unsigned int>(key));
    if (bound == nullptr) return fitReply(keyName + " is not bound to anything.\n");
    return fitReply(keyName + ": \"" + *bound + "\"\n");
  }
  if (key < 0) return fitReply(invalidKeyReply(keyName, false));
  // Words 0 and 1 are the command and the key, so "bind F1 say hi" binds "say hi".
  const std::vector<std::string> commandWords(words.begin() + 2, words.end());
  bindKey(static_cast<unsigned int>(key), joinStrings(commandWords, ' '));
  return std::string();
}

std::string BindCommand::getUsage() {
  return "Bind [keyname] [string]: bind the key specified by [keyname] to trigger the command [string].\n"
         "Bind [keyname]: show the command bound to the key [keyname]\n";
}

bool BindCommand::showInHelp() { return true; }
