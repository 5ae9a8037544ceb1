#ifndef QV_GUI_TEXTBOXUI_H
#define QV_GUI_TEXTBOXUI_H

#include "gui/EditComponent.h"

// A text box of the GUI screens. Least form: the text only.
class TextBoxUI : public EditComponent {
public:
  explicit TextBoxUI(const std::string& name) : EditComponent(name) {}
};

#endif
