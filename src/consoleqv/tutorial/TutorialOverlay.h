#ifndef QV_CONSOLEQV_TUTORIAL_TUTORIALOVERLAY_H
#define QV_CONSOLEQV_TUTORIAL_TUTORIALOVERLAY_H

#include <string>

class TutorialStateMachine;

namespace tutorial {

// One "o:" line of the tutorial file: a help balloon anchored at (x, y) in
// GUI units, with a pointer line to (pointerX, pointerY) unless pointerX is
// negative; "|" separates the lines of its text. (Not the GUI's overlay
// interface of the same name, which the machine itself implements.)
struct TutorialOverlay {
  float x = 0.0f;
  float y = 0.0f;
  float reservedA = 0.0f;
  float reservedB = 0.0f;
  float pointerX = -1.0f;
  float pointerY = 0.0f;
  std::string text;

  // Draws the balloon in the machine's colours and alpha, inside the
  // caller's GUI drawing pass.
  void draw(const TutorialStateMachine& machine) const;
};

}  // namespace tutorial

#endif
