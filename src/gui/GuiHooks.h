#ifndef QV_GUI_GUIHOOKS_H
#define QV_GUI_GUIHOOKS_H

// What the GUI needs of the shell, which sits above it: the window's
// current size in pixels, read at every conversion and never cached, the
// OpenGL error check, and the message log that "setconsolelog" opens and
// closes. The shell fills the table once at start-up
// (tests do the same with their fakes); until then the window counts as
// 800 by 600 and GL errors go unchecked. GL itself is reached through the
// engine's entry-point table. Without the log hooks no log ever opens.
#include <string>

namespace gui {

struct GuiHooks {
  int (*windowWidth)() = nullptr;
  int (*windowHeight)() = nullptr;
  void (*printGLErrors)(const std::string& location) = nullptr;
  void (*openMessageLog)(const std::string& name) = nullptr;
  void (*closeMessageLog)() = nullptr;
  bool (*isMessageLogOpen)() = nullptr;
};

GuiHooks& guiHooks();

// The window's current size in pixels.
int windowWidth();
int windowHeight();
// The GL error check after a drawing step; the location names the step.
void checkGLErrors(const std::string& location);
// The message log: opening closes the one open before; a relative name lies
// in the preferences directory.
void openMessageLog(const std::string& name);
void closeMessageLog();
bool isMessageLogOpen();

}  // namespace gui

#endif
