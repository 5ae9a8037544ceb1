#ifndef QV_GUI_EDITCOMPONENT_H
#define QV_GUI_EDITCOMPONENT_H

#include "gui/ConsoleComponent.h"

#include <string>

// A component holding an editable text with a cursor. Least form: it
// draws nothing and takes no event; editing comes with the edit widgets.
class EditComponent : public ConsoleComponent {
public:
  explicit EditComponent(const std::string& name) { setName(name); }

  void drawSelf() override {}
  bool handleComponentEvent(const Event&) override { return false; }

  // Replaces the text and puts the cursor at its end.
  void setText(const std::string& text) {
    mText = text;
    mCursor = mText.size();
  }
  const std::string& getText() const { return mText; }
  size_t getCursor() const { return mCursor; }

private:
  std::string mText;
  size_t mCursor = 0;
};

#endif
