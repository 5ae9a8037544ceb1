#ifndef QV_GUI_EDITFIELD_H
#define QV_GUI_EDITFIELD_H

// The single-line edit field of the screens, the dropdown and the command
// console. Enter commits the text and leaves the field, which then scrolls
// back to its start. With keep-focus set the field counts as focused at
// all times and sends no focus events (the open command console's line).
#include "gui/EditComponent.h"

#include <string>

class EditField : public EditComponent {
public:
  EditField(float width, float height, int columns, const std::string& text, bool editable);
  ~EditField() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  bool hasFocus() const override;
  void takeFocus() override;
  void loseFocus() override;
  void sendGotFocus() override;
  void sendLostFocus() override;

  virtual void setKeepFocus(bool keepFocus) { mKeepFocus = keepFocus; }
  bool getKeepFocus() const { return mKeepFocus; }

private:
  bool mKeepFocus = false;
};

#endif
