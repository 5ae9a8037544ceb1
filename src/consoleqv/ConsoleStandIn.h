#ifndef QV_CONSOLEQV_CONSOLESTANDIN_H
#define QV_CONSOLEQV_CONSOLESTANDIN_H

#include <string>

// The console screen until its layouts exist: a mouse root with one mode
// holding the command console across the bottom of the screen, placed as
// the layouts place a console (its own box the bottom strip of its area,
// the results above it), opaque, with mode notifications on.
class ConsoleStandIn {
public:
  static constexpr float kAreaWidth = 8000.0f;
  static constexpr float kAreaHeight = 3000.0f;
  static constexpr float kButtonSize = 300.0f;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 20;

  static const char* rootName() { return "ConsoleRoot"; }
  static const char* modeName() { return "ConsoleMode"; }
  static const char* consoleName() { return "CommandConsole"; }

  // Makes the root, its mode and the console in the component tree, and
  // makes them active and current.
  static void build();
};

#endif
