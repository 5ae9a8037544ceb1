#ifndef QV_GUI_POPUPCOMPOSITE_H
#define QV_GUI_POPUPCOMPOSITE_H

// A composite whose part opens below or above its top row while the
// composite has the focus: a dropdown's list, the command console's
// results. It opens and closes by one rule: a GotFocus of the composite's
// own opens it, one of a component outside it closes it, and one of its
// own parts hands the focus back to the composite, which takes every key
// for its parts. The arrow button of the top row opens and closes it too,
// and the changes of the popup part reach the owner under the composite's
// own name.
#include "gui/CompositeComponent.h"

class Button;
struct Event;

class PopupComposite : public CompositeComponent {
protected:
  virtual void openPopup() = 0;
  virtual void closePopup() = 0;

  // The rule above, for a GotFocus that reached the composite.
  void followFocus(const Event& gotFocus);
  // The button's change: open, and take the focus, while it is toggled.
  void followButton(const Button& button);
  // Sends the part's event on as the composite's, to the composite's target.
  void passOn(const Event& event);
};

#endif
