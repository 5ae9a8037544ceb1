#ifndef QV_GUI_EDITCOMPONENT_H
#define QV_GUI_EDITCOMPONENT_H

#include "gui/Component.h"

#include <string>

// A component holding an editable text with a cursor.
class EditComponent : public Component {
public:
  explicit EditComponent(const std::string& name) : Component(name) {}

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
