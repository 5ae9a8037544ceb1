#ifndef QV_APP_SHELLENGINEHOST_H
#define QV_APP_SHELLENGINEHOST_H

// What the engine and the GUI ask of the shell: the display manager's
// window size (its default size while there is no display), the GL error
// check, the message logger and its file, and GL entry points by name.
#include "graphics/EngineHost.h"

class ShellEngineHost : public graphics::EngineHost {
public:
  int getWindowWidth() const override;
  int getWindowHeight() const override;
  void printGLErrors(const std::string& location) override;
  void logMessage(const std::string& line) override;
  void openMessageLog(const std::string& name) override;
  void closeMessageLog() override;
  bool isMessageLogOpen() const override;
  void* getProcAddress(const char* name) override;

  // Installs the shell's host for the engine and the GUI (start-up calls
  // it once, before anything draws; tests call it too).
  static void install();
};

#endif
