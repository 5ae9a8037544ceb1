#include "gui/GuiHooks.h"

namespace gui {

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
}  // namespace

GuiHooks& guiHooks() {
  static GuiHooks hooks;
  return hooks;
}

int windowWidth() { return guiHooks().windowWidth != nullptr ? guiHooks().windowWidth() : kDefaultWidth; }
int windowHeight() { return guiHooks().windowHeight != nullptr ? guiHooks().windowHeight() : kDefaultHeight; }

void checkGLErrors(const std::string& location) {
  if (guiHooks().printGLErrors != nullptr) guiHooks().printGLErrors(location);
}

}  // namespace gui
