#ifndef QV_CONSOLEQV_TUTORIAL_TUTORIALSTATE_H
#define QV_CONSOLEQV_TUTORIAL_TUTORIALSTATE_H

#include <cstdint>
#include <string>
#include <vector>

class TutorialStateMachine;

namespace tutorial {

// One "s:" line of the tutorial file: the balloons shown while the state is
// current and the sound started when it is entered ("-" for none).
struct TutorialState {
  static constexpr const char* kNoSound = "-";

  std::string sound;
  int32_t number = 0;
  std::vector<std::string> overlayNames;

  // Starts the state's sound when the tutorial is on, after stopping and
  // freeing the machine's previous one; "-" leaves a playing sound alone.
  void playSound(TutorialStateMachine& machine, bool on) const;
};

}  // namespace tutorial

#endif
