/*
 * Forwards the GUI's questions and log requests to the engine host. The size functions look up the
 * installed host on each call, so a host installed later takes effect at once.
 */
#include "gui/EngineAccess.h"

#include "graphics/EngineHost.h"

namespace gui {

namespace {
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
}  // namespace

int windowWidth() {
  const graphics::EngineHost* host = graphics::EngineHost::installed();
  return host != nullptr ? host->getWindowWidth() : kDefaultWidth;
}

int windowHeight() {
  const graphics::EngineHost* host = graphics::EngineHost::installed();
  return host != nullptr ? host->getWindowHeight() : kDefaultHeight;
}

// No null test is needed here, as current() yields a host even before the shell has installed its
// own.
void checkGLErrors(const std::string& location) { graphics::EngineHost::current().printGLErrors(location); }

void openMessageLog(const std::string& name) { graphics::EngineHost::current().openMessageLog(name); }

void closeMessageLog() { graphics::EngineHost::current().closeMessageLog(); }

bool isMessageLogOpen() { return graphics::EngineHost::current().isMessageLogOpen(); }

}  // namespace gui
