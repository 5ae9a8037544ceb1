#ifndef QV_CONSOLEQV_TUTORIAL_TUTORIALTRANSITION_H
#define QV_CONSOLEQV_TUTORIAL_TUTORIALTRANSITION_H

#include <cstdint>
#include <string>

namespace tutorial {

// One "t:" line of the tutorial file: an event of the type, narrowed to
// events whose string equals the argument (case ignored) when there is one,
// moves the machine to the target. The source state is its key in the
// machine's transition table ("-" for every state).
struct TutorialTransition {
  int32_t eventType = 0;
  std::string argument;
  std::string target;

  // The event's type and string match this transition.
  bool matches(int32_t type, const std::string& s) const;
};

}  // namespace tutorial

#endif
