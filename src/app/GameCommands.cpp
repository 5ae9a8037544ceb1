// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "app/GameCommands.h"

#include "app/GameState.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "sound/CDAudio.h"

#include <climits>
#include <cstdlib>

namespace {

// The command's own name counts as a word, so a command without arguments has one word and the
// first argument is words[1].
constexpr size_t kOneWord = 1;
constexpr size_t kTwoWords = 2;

TogglePause sTogglePause;
DrawBoundingBoxes sDrawBoundingBoxes;
ToggleBoundingBoxes sToggleBoundingBoxes;
ToggleDebugVectors sToggleDebugVectors;
PlayTrack sPlayTrack;

}  // namespace

// Empty on purpose: a reference to it makes the linker keep this object file, and with it the
// command objects above, which no other unit can name.
void anchorGameCommands() {}

int32_t readCommandNumber(const std::string& word) {
  const long read = std::strtol(word.c_str(), nullptr, 10);
  // Where long has 64 bits, "3000000000" comes back whole from strtol and is held at 2147483647
  // here. Where long has 32 bits, strtol itself stops at the limits and neither test is true.
  if (read > INT32_MAX) return INT32_MAX;
  if (read < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(read);
}

TogglePause::TogglePause() : ConsoleCommand("togglepause") {}

std::string TogglePause::executeArgs(const Words& words) {
  if (words.size() != kOneWord) return getUsage();
  // The event can live on the stack because it is delivered before processSingleEvent returns;
  // nothing is queued.
  Event toggle(EvTogglePause);
  EventDispatcher::processSingleEvent(&toggle);
  return std::string();
}

std::string TogglePause::getUsage() { return "TogglePause - Pauses or unpauses the game when during competition.\n"; }

bool TogglePause::showInHelp() { return true; }

DrawBoundingBoxes::DrawBoundingBoxes() : ConsoleCommand("drawboundingboxes") {}

std::string DrawBoundingBoxes::executeArgs(const Words& words) {
  if (words.size() != kTwoWords) return getUsage();
  // "-1" switches the drawing on as "1" does, while a word without digits such as "on" reads as 0
  // and switches it off.
  GameState::setDrawBoundingBoxes(readCommandNumber(words[1]) != 0);
  return std::string();
}

std::string DrawBoundingBoxes::getUsage() {
  return "DrawBoundingBoxes <0/1> - Sets drawing of bounding boxes in game mode on or off.\n";
}

bool DrawBoundingBoxes::showInHelp() { return true; }

ToggleBoundingBoxes::ToggleBoundingBoxes() : ConsoleCommand("toggleboundingboxes") {}

std::string ToggleBoundingBoxes::executeArgs(const Words& words) {
  if (words.size() != kOneWord) return getUsage();
  // This is the same flag DrawBoundingBoxes sets, so the two commands can be mixed: after
  // "drawboundingboxes 1" this one switches the boxes off.
  GameState::setDrawBoundingBoxes(!GameState::getDrawBoundingBoxes());
  return std::string();
}

std::string ToggleBoundingBoxes::getUsage() {
  return "ToggleBoundingBoxes - Toggles drawing of bounding boxes in game mode.\n";
}

bool ToggleBoundingBoxes::showInHelp() { return true; }

ToggleDebugVectors::ToggleDebugVectors() : ConsoleCommand("toggledebugvectors") {}

std::string ToggleDebugVectors::executeArgs(const Words& words) {
  if (words.size() != kOneWord) return getUsage();
  // The new value is worked out once, so the stored flag and the answer agree: from false it
  // becomes true and the answer says "now".
  const bool drawn = !GameState::getDrawDebugVectors();
  GameState::setDrawDebugVectors(drawn);
  return std::string("Debug vectors will ") + (drawn ? "now" : "not") + " be drawn.";
}

std::string ToggleDebugVectors::getUsage() {
  return "ToggleDebugVectors - Toggles drawing of debug vectors in game mode.\n";
}

bool ToggleDebugVectors::showInHelp() { return false; }

PlayTrack::PlayTrack() : ConsoleCommand("playtrack") {}

std::string PlayTrack::executeArgs(const Words& words) {
  if (words.size() != kTwoWords) return getUsage();
  // words[1] exists because of the count test above. The number is passed on as read, so a word
  // without digits asks for track 0.
  CDAudio::getInstance()->playTrack(readCommandNumber(words[1]), true);
  return "Playing track...";
}

std::string PlayTrack::getUsage() { return "PlayTrack - Starts playing a CD track.\n"; }

bool PlayTrack::showInHelp() { return true; }
