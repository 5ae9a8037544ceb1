#ifndef QV_GUI_DUMBTEXT_H
#define QV_GUI_DUMBTEXT_H

// A bare debugging text: green in the large font at the component's
// corner, with a red outline of its box. Opaque from the start; takes no
// input.
#include "gui/ConsoleComponent.h"

#include <string>

class DumbText : public ConsoleComponent {
public:
  explicit DumbText(const std::string& text);
  ~DumbText() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }

private:
  std::string mText;
};

#endif
