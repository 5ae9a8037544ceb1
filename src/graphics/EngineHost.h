#ifndef QV_GRAPHICS_ENGINEHOST_H
#define QV_GRAPHICS_ENGINEHOST_H

// What the engine and the GUI above it need of the shell: the window's
// size, the GL error check, the message logger (a line to it, and the log
// file that "setconsolelog" opens and closes) and lookup of optional GL
// entry points. The shell installs its host once at start-up; tests install
// their own. Until then current() answers a stand-in that knows no window
// (0 by 0), checks nothing, logs nowhere, opens no log and finds no entry
// point.
#include "util/HostSlot.h"

#include <string>

namespace graphics {

class EngineHost : public util::HostSlot<EngineHost> {
public:
  virtual ~EngineHost() = default;

  // The window's size in pixels, read at every use and never cached.
  virtual int getWindowWidth() const = 0;
  virtual int getWindowHeight() const = 0;
  // The GL error check at a place ("CameraRailer line 120").
  virtual void printGLErrors(const std::string& location) = 0;
  // One line to the message logger.
  virtual void logMessage(const std::string& line) = 0;
  // The message logger's file: opening closes the one open before; a
  // relative name lies in the preferences directory. This base opens none.
  virtual void openMessageLog(const std::string& name) { (void)name; }
  virtual void closeMessageLog() {}
  virtual bool isMessageLogOpen() const { return false; }
  // The address of an optional entry point ("glLockArraysEXT"), or null.
  virtual void* getProcAddress(const char* name) = 0;

  static EngineHost& neutral();
};

// The GL error check with the location text source + " line " + line.
void checkGLErrors(const char* source, int line);

}  // namespace graphics

#endif
