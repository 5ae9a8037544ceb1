#ifndef QV_APP_SHELLENGINEHOST_H
#define QV_APP_SHELLENGINEHOST_H

// What the engine asks of the shell: the display manager's window size,
// the GL error check, the message logger and GL entry points by name.
#include "graphics/EngineHost.h"

class ShellEngineHost : public graphics::EngineHost {
public:
  int getWindowWidth() const override;
  int getWindowHeight() const override;
  void printGLErrors(const std::string& location) override;
  void logMessage(const std::string& line) override;
  void* getProcAddress(const char* name) override;

  // Installs the shell's host for the engine (start-up calls it once).
  static void install();
};

#endif
