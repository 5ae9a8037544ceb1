#include "app/GuiShellHooks.h"

#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "gui/GuiHooks.h"

namespace {

int windowWidth() {
  GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getWidth() : GLDisplayManager::kDefaultWidth;
}

int windowHeight() {
  GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getHeight() : GLDisplayManager::kDefaultHeight;
}

}  // namespace

void installGuiHooks() {
  gui::GuiHooks& hooks = gui::guiHooks();
  hooks.windowWidth = &windowWidth;
  hooks.windowHeight = &windowHeight;
  hooks.printGLErrors = &printGLErrors;
}
