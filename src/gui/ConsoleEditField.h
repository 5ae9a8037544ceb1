#ifndef QV_GUI_CONSOLEEDITFIELD_H
#define QV_GUI_CONSOLEEDITFIELD_H

// An edit field that runs its text as a console command, on enter and when
// it loses the focus, and then shows the command's reply in place of the
// text (its first line: the field has one). Enter keeps the focus and sends
// no MajorChange.
#include "gui/EditField.h"

class ConsoleEditField : public EditField {
public:
  static constexpr const char* kInitialText = "console command:";

  ConsoleEditField(float width, float height, int columns);
  ~ConsoleEditField() override = default;

  bool handleComponentEvent(const Event& event) override;
  void sendLostFocus() override;

private:
  void runText();
};

#endif
