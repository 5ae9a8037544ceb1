/*
 * Draws the overlay's text and pointer as a callout through the component tree, asking the state
 * machine for colours and alpha on each call.
 */
#include "consoleqv/TutorialOverlay.h"

#include "consoleqv/TutorialStateMachine.h"
#include "gui/ComponentTree.h"

namespace tutorial {

void TutorialOverlay::draw(const TutorialStateMachine& machine) const {
  ComponentTree::getInstance()->drawCallout(text, x, y, pointerX, pointerY, machine.getForeColor(),
                                            machine.getBackColor(), machine.getAlpha());
}

}  // namespace tutorial
