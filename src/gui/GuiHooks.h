#ifndef QV_GUI_GUIHOOKS_H
#define QV_GUI_GUIHOOKS_H

// What the GUI needs of the shell, which sits above it: the window's
// current size in pixels, read at every conversion and never cached, and
// the OpenGL error check. The shell fills the table once at start-up
// (tests do the same with their fakes); until then the window counts as
// 800 by 600 and GL errors go unchecked. GL itself is reached through the
// engine's entry-point table.
#include <string>

namespace gui {

struct GuiHooks {
  int (*windowWidth)() = nullptr;
  int (*windowHeight)() = nullptr;
  void (*printGLErrors)(const std::string& location) = nullptr;
};

GuiHooks& guiHooks();

// The window's current size in pixels.
int windowWidth();
int windowHeight();
// The GL error check after a drawing step; the location names the step.
void checkGLErrors(const std::string& location);

}  // namespace gui

#endif
