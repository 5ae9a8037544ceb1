// The tutorial file (text/tutorial.tsm): read as the game reads it, as a
// game file of the program directory, then walked with an event of every
// transition it holds.

#include "FuzzSupport.h"

#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/Event.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/text/fuzz.tsm", data, size);
  TutorialStateMachine machine;
  machine.load("text/fuzz.tsm");
  // A file the reader took a state or a transition from got past its checks.
  if (!machine.getStates().empty() || !machine.getTransitions().empty()) qvfuzz::reachedReader();
  std::vector<Event> events;
  for (const auto& entry : machine.getTransitions()) {
    Event event(entry.second.eventType);
    event.s = entry.second.argument;
    events.push_back(event);
  }
  for (Event& event : events) machine.handleEvent(event);
  machine.getStateName();
  return 0;
}
