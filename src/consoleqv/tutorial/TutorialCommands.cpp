// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "consoleqv/tutorial/TutorialCommands.h"

#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "util/Color.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {
ToggleTutorialCommand sToggleTutorial;
ShowTutorialStateCommand sShowTutorialState;
SetTutorialStateCommand sSetTutorialState;
ShowTutorialMachineCommand sShowTutorialMachine;
SetTutorialColorCommand sSetTutorialColor;

TutorialStateMachine& machine() { return *TutorialStateMachine::getInstance(); }

// Whether the keys go to a command console: the top root's focused
// component is one.
bool commandLineHasKeys() {
  ComponentTree* tree = ComponentTree::getInstance();
  if (!tree->hasActiveRegions()) return false;
  return dynamic_cast<CommandConsole*>(tree->focusedComponent()) != nullptr;
}

std::string transitionLine(const tutorial::TutorialTransition& transition) {
  std::string line = "  ";
  line += eventTypeName(transition.eventType);
  if (!transition.argument.empty()) line += "/" + transition.argument;
  return line + " -> " + transition.target + "\n";
}
}  // namespace

void linkTutorialCommands() {}

Color tutorialColorFromWord(const std::string& word) {
  // strtoul of a 32-bit unsigned long: a negative number is the negation of
  // its magnitude, a magnitude too large is all bits set.
  errno = 0;
  const unsigned long long value = std::strtoull(word.c_str(), nullptr, 0);
  const bool negative = word.find_first_not_of(" \t\n\v\f\r") != std::string::npos &&
                        word[word.find_first_not_of(" \t\n\v\f\r")] == '-';
  const unsigned long long magnitude = negative ? 0ULL - value : value;
  uint32_t bits = UINT32_MAX;
  if (errno != ERANGE && magnitude <= UINT32_MAX) {
    bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = 0U - bits;
  }
  return Color(bits & 0xff, (bits >> 8) & 0xff, (bits >> 16) & 0xff, (bits >> 24) & 0xff);
}

std::string ToggleTutorialCommand::executeArgs(const Words& words) {
  if (words.size() != 1) return getUsage();
  TutorialStateMachine& tutorial = machine();
  tutorial.setOn(!tutorial.isOn());
  if (!tutorial.isOn()) return "Tutorial is now off.\n";
  // The focus is let go so that the tutorial's page keys reach it, but not
  // the command line's: a player typing there goes on typing.
  if (!commandLineHasKeys()) EventDispatcher::addEvent(Event(EvDoLoseFocus));
  return "Tutorial is now on\n";
}

std::string ToggleTutorialCommand::getUsage() {
  return std::string("ToggleTutorial: switches the tutorial on or off. (Currently ") +
         (machine().isOn() ? "on" : "off") + ".)\n";
}

std::string ShowTutorialStateCommand::executeArgs(const Words& words) {
  if (words.size() != 1) return getUsage();
  return "Current tutorial state is '" + machine().getStateName() + "'\n";
}

std::string ShowTutorialStateCommand::getUsage() {
  return "ShowTutorialState: displays the current state of the tutorial state machine.\n";
}

std::string SetTutorialStateCommand::executeArgs(const Words& words) {
  if (words.size() != 2) return getUsage();
  if (!machine().setState(words[1])) return "Can't change state to '" + words[1] + "' - it's invalid.\n";
  return "Current tutorial state is now '" + machine().getStateName() + "'\n";
}

std::string SetTutorialStateCommand::getUsage() {
  return "SetTutorialState newstate: Changes the current tutorial state to newstate, if it's valid.\n";
}

std::string ShowTutorialMachineCommand::executeArgs(const Words& words) {
  if (words.size() != 1) return getUsage();
  const TutorialStateMachine& tutorial = machine();
  const auto& transitions = tutorial.getTransitions();
  std::string reply;
  for (const auto& entry : tutorial.getStates()) {
    reply += "State: " + entry.first + "\n";
    auto range = transitions.equal_range(entry.first);
    for (auto it = range.first; it != range.second; ++it) reply += transitionLine(it->second);
  }
  reply += "All states: \n";
  auto global = transitions.equal_range(TutorialStateMachine::kGlobalSource);
  for (auto it = global.first; it != global.second; ++it) reply += transitionLine(it->second);
  return reply;
}

std::string ShowTutorialMachineCommand::getUsage() {
  return "ShowTutorialMachine: displays the entire tutorial state machine.\n";
}

std::string SetTutorialColorCommand::executeArgs(const Words& words) {
  if (words.size() != 3) return getUsage();
  machine().setColors(tutorialColorFromWord(words[1]), tutorialColorFromWord(words[2]));
  return "New colors have been set.\n";
}

std::string SetTutorialColorCommand::getUsage() {
  return "SetTutorialColor forecolor backcolor: Changes the colors used to draw the tutorial.\n"
         " Example: settutorialcolor 0xFFFFFFFF 0";
}
