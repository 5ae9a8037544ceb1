/*
 * Gives the GUI one shared table of shell callbacks and wraps each in a function that tests the
 * pointer first, so a hook left null gives a fixed answer or no action.
 */
#include "gui/GuiHooks.h"

namespace gui {

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
}  // namespace

GuiHooks& guiHooks() {
  // Built on the first call, so code running during static initialisation can already use it.
  static GuiHooks hooks;
  return hooks;
}

int windowWidth() { return guiHooks().windowWidth != nullptr ? guiHooks().windowWidth() : kDefaultWidth; }
int windowHeight() { return guiHooks().windowHeight != nullptr ? guiHooks().windowHeight() : kDefaultHeight; }

void checkGLErrors(const std::string& location) {
  if (guiHooks().printGLErrors != nullptr) guiHooks().printGLErrors(location);
}

void openMessageLog(const std::string& name) {
  if (guiHooks().openMessageLog != nullptr) guiHooks().openMessageLog(name);
}

void closeMessageLog() {
  if (guiHooks().closeMessageLog != nullptr) guiHooks().closeMessageLog();
}

bool isMessageLogOpen() { return guiHooks().isMessageLogOpen != nullptr && guiHooks().isMessageLogOpen(); }

}  // namespace gui
