#ifndef QV_GUI_ENGINEACCESS_H
#define QV_GUI_ENGINEACCESS_H

// The GUI's reading of the shell through the engine's host
// (graphics::EngineHost): the window's current size in pixels, read at
// every conversion and never cached, the OpenGL error check, and the
// message log that "setconsolelog" opens and closes. Until the shell has
// installed its host the window counts as 800 by 600, GL errors go
// unchecked and no log ever opens.
#include <string>

namespace gui {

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
