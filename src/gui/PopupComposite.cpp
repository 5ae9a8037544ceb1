#include "gui/PopupComposite.h"

#include "event/Event.h"
#include "gui/Button.h"

void PopupComposite::followFocus(const Event& gotFocus) {
  ConsoleComponent* named = gotFocus.sender.empty() ? nullptr : componentWithNameConst(gotFocus.sender);
  if (named == this) {
    openPopup();
  } else if (named == nullptr) {
    closePopup();
  } else {
    takeFocus();
  }
}

void PopupComposite::followButton(const Button& button) {
  if (button.isToggled()) {
    openPopup();
    // Opened by the button, it takes the keys too, and is drawn over the
    // component that held the focus (the focused one is drawn last).
    if (!hasFocus()) takeFocus();
  } else {
    closePopup();
  }
}

void PopupComposite::passOn(const Event& event) {
  Event copy(event);
  copy.sender = getName();
  copy.target = getEventTarget();
  sendEvent(copy, false);
}
