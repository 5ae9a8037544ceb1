#ifndef QV_GUI_GUIMODEBRACKET_H
#define QV_GUI_GUIMODEBRACKET_H

// One GUI drawing pass as a scope: enterGuiMode on construction,
// leaveGuiMode on every way out.
#include "gui/GuiMode.h"

class GuiModeBracket {
public:
  GuiModeBracket() { enterGuiMode(); }
  ~GuiModeBracket() { leaveGuiMode(); }
  GuiModeBracket(const GuiModeBracket&) = delete;
  GuiModeBracket& operator=(const GuiModeBracket&) = delete;
};

#endif
