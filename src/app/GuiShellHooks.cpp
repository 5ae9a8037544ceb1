/*
 * Fills the GUI's table of function pointers, through which the GUI can ask for the window size,
 * check for GL errors and open, close or query the message log.
 */
#include "app/GuiShellHooks.h"

#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "app/MessageLogger.h"
#include "gui/GuiHooks.h"

namespace {

// Uses findInstance, so there is a width to give even while no display manager exists; the default
// then stands in.
int windowWidth() {
  GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getWidth() : GLDisplayManager::kDefaultWidth;
}

int windowHeight() {
  GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getHeight() : GLDisplayManager::kDefaultHeight;
}

void openMessageLog(const std::string& name) { MessageLogger::getInstance()->openFile(name.c_str()); }
void closeMessageLog() { MessageLogger::getInstance()->closeFile(); }
bool isMessageLogOpen() { return MessageLogger::getInstance()->isOpen(); }

}  // namespace

void installGuiHooks() {
  gui::GuiHooks& hooks = gui::guiHooks();
  hooks.windowWidth = &windowWidth;
  hooks.windowHeight = &windowHeight;
  hooks.printGLErrors = &printGLErrors;
  hooks.openMessageLog = &openMessageLog;
  hooks.closeMessageLog = &closeMessageLog;
  hooks.isMessageLogOpen = &isMessageLogOpen;
}
