#ifndef QV_GUI_TEXTBOXUI_H
#define QV_GUI_TEXTBOXUI_H

#include "gui/ConsoleComponent.h"

#include <string>

// A text box of the GUI screens. Least form: the text only.
class TextBoxUI : public ConsoleComponent {
public:
  explicit TextBoxUI(const std::string& name) { setName(name); }

  void drawSelf() override {}
  bool handleComponentEvent(const Event&) override { return false; }

  void setText(const std::string& text) { mText = text; }
  const std::string& getText() const { return mText; }

private:
  std::string mText;
};

#endif
