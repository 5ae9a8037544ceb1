/*
 * Runs the tutorial as a table-driven state machine. Loading parses the file line by line into
 * three tables, enters the start state and then logs dangling references. From there events are
 * matched against two cached ranges of the transition table, the current state's and the global
 * one, and entering a state moves the current state and both ranges together. The tables have to
 * be filled before a state is entered, since the lookup and the cached ranges depend on them.
 */
#include "consoleqv/tutorial/TutorialStateMachine.h"

#include "assets/PackedFile.h"
#include "consoleqv/tutorial/TutorialCommands.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/GuiModeBracket.h"
#include "gui/TextComponent.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <climits>
#include <cstdlib>
#include <istream>
#include <vector>

namespace {
TutorialStateMachine* sMachine = nullptr;

const char* const kStateKeyword = "s:";
const char* const kTransitionKeyword = "t:";
const char* const kOverlayKeyword = "o:";
constexpr size_t kStateTokens = 4;
constexpr size_t kTransitionTokens = 4;
constexpr size_t kOverlayTokens = 9;

// Decimal, as atoi reads it, kept within 32 bits; no number reads as 0.
int32_t readInteger(const std::string& text) {
  // strtol saturates at the limits of long, and the checks below narrow a wider long, so
  // "3000000000" gives 2147483647 whatever the size of long.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float readFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

bool sameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && compareStringsNoCase(a, b) == 0;
}

void postBlankEvent(int32_t type) { EventDispatcher::addEvent(Event(type)); }
}  // namespace

TutorialStateMachine* TutorialStateMachine::getInstance() {
  if (sMachine == nullptr) {
    linkTutorialCommands();
    sMachine = new TutorialStateMachine;
  }
  return sMachine;
}

bool TutorialStateMachine::exists() { return sMachine != nullptr; }

void TutorialStateMachine::destroyInstance() {
  if (sMachine == nullptr) return;
  // Unregistering comes before the delete, so the dispatcher is not left with a pointer to a dead
  // handler.
  EventDispatcher::removeHandler(sMachine);
  delete sMachine;
  sMachine = nullptr;
}

// The iterators are set from the tables, which the class therefore has to declare before them.
// Both ranges start empty, so events that arrive before a state is entered match nothing.
TutorialStateMachine::TutorialStateMachine()
    : mCurrentState(mStates.end()),
      mStateTransitions(mTransitions.end(), mTransitions.end()),
      mGlobalTransitions(mTransitions.end(), mTransitions.end()) {}

TutorialStateMachine::~TutorialStateMachine() = default;

// Reserved names are tested before the table, so a state defined under one could not be entered.
// Unlike them, ordinary names must match in exact case. Entering the current state again restarts
// its sound if the tutorial is on.
bool TutorialStateMachine::setState(const std::string& name) {
  if (sameNoCase(name, kTutorialOn)) {
    setOn(true);
    return true;
  }
  if (sameNoCase(name, kTutorialOff)) {
    setOn(false);
    return true;
  }
  auto found = mStates.find(name);
  if (found == mStates.end()) {
    ErrorLog::printError("Tutorial transition to invalid state '%s'\n", name.c_str());
    return false;
  }
  mCurrentState = found;
  mHasState = true;
  // A state entered while the tutorial is off stays silent: switching on later only sets the flag
  // and does not start its sound.
  found->second.playSound(*this, mOn);
  mStateTransitions = mTransitions.equal_range(found->first);
  mGlobalTransitions = mTransitions.equal_range(kGlobalSource);
  return true;
}

std::string TutorialStateMachine::getStateName() const {
  return mHasState ? mCurrentState->first : std::string();
}

void TutorialStateMachine::setColors(Color foreground, Color background) {
  mForeColor = foreground;
  mBackColor = background;
}

// Tries the range in file order and stops at the first match, even if entering its target fails.
// The return value tells that a transition matched, not that the state changed.
bool TutorialStateMachine::fire(const TransitionRange& range, const Event& event) {
  for (auto it = range.first; it != range.second; ++it) {
    if (!it->second.matches(event.type, event.s)) continue;
    // The target is copied: entering it moves the ranges.
    const std::string target = it->second.target;
    setState(target);
    return true;
  }
  return false;
}

// Key presses never reach the transitions; the up and down keys are posted as tutorial events
// instead, which transitions can name. Any other event is offered to both ranges: if state A moves
// to B on it and a global transition leads to C, the machine enters B and then C. B's own
// transitions are not tried for that event.
bool TutorialStateMachine::handleEvent(Event& event) {
  if (event.type == EvKeyPress) {
    const int command = TextComponent::translateKey(event.i, event.mod);
    if (command == TextComponent::kUp || command == TextComponent::kPageUp) postBlankEvent(EvTutorialPrevUI);
    if (command == TextComponent::kDown || command == TextComponent::kPageDown) postBlankEvent(EvTutorialNextUI);
    return false;
  }
  fire(mStateTransitions, event);
  // Read after the state's own transition: one event may fire both, and the
  // global target is entered last.
  fire(mGlobalTransitions, event);
  return false;
}

void TutorialStateMachine::draw() {
  if (!mOn || mAlpha < kMinimumAlpha || !mHasState) return;
  // The bracket lasts to the end of the function, so the queued text below is still drawn inside
  // it.
  GuiModeBracket bracket;
  for (const std::string& name : mCurrentState->second.overlayNames) {
    auto found = mOverlays.find(name);
    if (found != mOverlays.end()) found->second.draw(*this);
  }
  Alphabet::getInstance()->drawQueued();
}

// Adds to the tables without clearing them. A file that can't be read leaves the tables and the
// current state as they were.
void TutorialStateMachine::load(const std::string& fileName) {
  PackedFile file(fileName);
  if (file.eof()) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printString("Unable to open state machine input file '" + fileName + "'");
    file.close();
    return;
  }
  std::istream& in = file.getStream();
  std::string line;
  while (std::getline(in, line)) readLine(line);
  file.close();
  // Entered only after the last line, because a state may be defined anywhere in the file and its
  // transitions may follow it. Without a start state this logs an error and the checks still run.
  setState(kStartState);
  link();
}

// Takes the line by value because it is trimmed in place. Blank lines and lines starting with an
// apostrophe or a slash are skipped silently; another unknown keyword is logged and reading goes
// on.
void TutorialStateMachine::readLine(std::string line) {
  trimString(line);
  std::vector<std::string> tokens;
  tokenize(line, " ", tokens, '"');
  if (tokens.empty()) return;
  const std::string& keyword = tokens[0];
  if (keyword == kStateKeyword) {
    readState(tokens, line);
  } else if (keyword == kTransitionKeyword) {
    readTransition(tokens, line);
  } else if (keyword == kOverlayKeyword) {
    readOverlay(tokens, line);
  } else if (keyword[0] != '\'' && keyword[0] != '/') {
    ErrorLog::printError("unknown line in tutorial state file '%s'\n", line.c_str());
  }
}

void TutorialStateMachine::readState(const std::vector<std::string>& tokens, const std::string& line) {
  if (tokens.size() < kStateTokens) {
    ErrorLog::printError("invalid s: line (< 4 args) in tutorial state file '%s'\n", line.c_str());
    return;
  }
  // The first definition of a name wins; later ones are dropped without a log line.
  if (mStates.count(tokens[1]) != 0) return;
  tutorial::TutorialState state;
  state.sound = tokens[2];
  state.number = readInteger(tokens[3]);
  // Everything after the four fixed tokens is a balloon name: "s: Intro - 3 a b" gives no sound,
  // number 3 and balloons a and b. With exactly four tokens the list is empty.
  state.overlayNames.assign(tokens.begin() + kStateTokens, tokens.end());
  mStates.emplace(tokens[1], std::move(state));
}

void TutorialStateMachine::readTransition(const std::vector<std::string>& tokens, const std::string& line) {
  if (tokens.size() != kTransitionTokens) {
    ErrorLog::printError("invalid t: line (< 4 args) in tutorial state file '%s'\n", line.c_str());
    return;
  }
  std::vector<std::string> parts;
  tokenize(tokens[2], "/", parts);
  std::string eventName = tokens[2];
  tutorial::TutorialTransition transition;
  // Only a single slash with text on both sides splits off an argument. Otherwise the whole token
  // is looked up as the event name and the empty argument accepts any event string.
  if (parts.size() == 2) {
    eventName = parts[0];
    transition.argument = parts[1];
  }
  transition.eventType = eventTypeFromName(eventName);
  // EvNop stands for a name that is not known, so no transition can be made on it.
  if (transition.eventType == EvNop) {
    ErrorLog::printError("Invalid transition event '%s' specified\n", eventName.c_str());
    return;
  }
  transition.target = tokens[3];
  // A multimap keeps equal keys in insertion order: the file's order.
  mTransitions.emplace(tokens[1], std::move(transition));
}

// Nine tokens are the keyword, the name, six numbers and the text, so the text has to arrive as a
// single token. As with states, the first definition of a name is kept.
void TutorialStateMachine::readOverlay(const std::vector<std::string>& tokens, const std::string& line) {
  if (tokens.size() != kOverlayTokens) {
    ErrorLog::printError("invalid o: line (must be 7 args) in tutorial state file '%s'\n", line.c_str());
    return;
  }
  if (mOverlays.count(tokens[1]) != 0) return;
  tutorial::TutorialOverlay overlay;
  overlay.x = readFloat(tokens[2]);
  overlay.y = readFloat(tokens[3]);
  overlay.reservedA = readFloat(tokens[4]);
  overlay.reservedB = readFloat(tokens[5]);
  overlay.pointerX = readFloat(tokens[6]);
  overlay.pointerY = readFloat(tokens[7]);
  overlay.text = tokens[8];
  mOverlays.emplace(tokens[1], std::move(overlay));
}

// Only logs and changes nothing, so a file with bad references still runs: a missing balloon is
// skipped when drawing. A state's way out must be keyed by its own name; global transitions don't
// count.
void TutorialStateMachine::link() const {
  for (const auto& [name, state] : mStates) {
    if (mTransitions.count(name) == 0) ErrorLog::printError("Couldn't find transition out of state '%s'\n", name.c_str());
    for (const std::string& overlay : state.overlayNames) {
      if (mOverlays.count(overlay) == 0) ErrorLog::printError("Couldn't find named overlay '%s'\n", overlay.c_str());
    }
  }
  for (const auto& [source, transition] : mTransitions) {
    if (!sameNoCase(source, kGlobalSource) && mStates.count(source) == 0)
      ErrorLog::printError("Couldn't find source state '%s' to go with transition.\n", source.c_str());
    if (mStates.count(transition.target) == 0)
      ErrorLog::printError("Couldn't find target state '%s' to go with transition.\n", transition.target.c_str());
  }
}
