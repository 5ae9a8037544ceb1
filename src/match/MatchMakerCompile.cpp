/*
 * Saves and compiles the wiring documents of one slot or all of them, then shows the collected
 * compiler messages as a single console text.
 */
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "match/MatchMaker.h"

#include <sstream>

void postConsoleText(const std::string& text) {
  if (text.empty()) return;
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, 0, 0, 0.0f, text));
}

bool MatchMaker::saveAndCompile(MatchSlot& slot, std::string& messages) {
  WiringState& wiring = slot.getWiringState();
  std::ostringstream buffer;
  const bool done = wiring.saveAndCompileIfDirty(buffer);
  messages += buffer.str();
  // The path follows the wiring's present name; after a failure the slot keeps its old one.
  if (done) slot.vmfPath = wiring.getVMFPath(wiring.getName());
  return done;
}

bool MatchMaker::compileAllSlots() {
  bool result = true;
  std::string messages;
  for (MatchSlot& slot : mSlots) {
    // A failed slot turns the result false, but the slots after it are still compiled.
    if (slot.loaded && slot.hasWiring && !saveAndCompile(slot, messages)) result = false;
  }
  postConsoleText(messages);
  return result;
}

void MatchMaker::saveSlot(MatchSlot* slot) {
  if (slot == nullptr) slot = currentSlot();
  // A vehicle without a wiring document has nothing to save.
  if (slot == nullptr || !slot->loaded || !slot->hasWiring) return;
  std::string messages;
  saveAndCompile(*slot, messages);
  postConsoleText(messages);
}

void MatchMaker::compileAndClearAllSlots() {
  compileAllSlots();
  clearAllSlots();
}

int32_t MatchMaker::matchDefinitelyReady() {
  int32_t value = checkReady();
  // A failed compile answers 2, the value checkReady gives for an empty slot.
  if (value == 0 && !compileAllSlots()) value = 2;
  return value;
}
