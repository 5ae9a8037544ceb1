/*
 * Passes one balloon's geometry and text to the component tree's callout, with the machine's
 * colours and alpha read anew each draw.
 */
#include "consoleqv/tutorial/TutorialOverlay.h"

#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "gui/ComponentTree.h"

namespace tutorial {

void TutorialOverlay::draw(const TutorialStateMachine& machine) const {
  ComponentTree::getInstance()->drawCallout(text, x, y, pointerX, pointerY, machine.getForeColor(),
                                            machine.getBackColor(), machine.getAlpha());
}

}  // namespace tutorial
