#ifndef QV_GRAPHICS_ENGINEHOST_H
#define QV_GRAPHICS_ENGINEHOST_H

// What the engine needs of the shell above it: the window's size, the GL
// error check, the message logger and lookup of optional GL entry points.
// The shell installs its host once at start-up; tests install their own.
// Until then a host that knows no window (0 by 0), checks nothing, logs
// nowhere and finds no entry point stands in.
#include <string>

namespace graphics {

class EngineHost {
public:
  virtual ~EngineHost() = default;

  // The window's size in pixels.
  virtual int getWindowWidth() const = 0;
  virtual int getWindowHeight() const = 0;
  // The GL error check at a place ("CameraRailer line 120").
  virtual void printGLErrors(const std::string& location) = 0;
  // One line to the message logger.
  virtual void logMessage(const std::string& line) = 0;
  // The address of an optional entry point ("glLockArraysEXT"), or null.
  virtual void* getProcAddress(const char* name) = 0;
};

// The installed host; null restores the stand-in. Not owned.
void setEngineHost(EngineHost* host);
EngineHost& engineHost();

// The GL error check with the location text source + " line " + line.
void checkGLErrors(const char* source, int line);

}  // namespace graphics

#endif
