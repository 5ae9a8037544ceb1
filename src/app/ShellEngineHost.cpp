/*
 * Passes the engine's requests on to the display manager, the GL error check, the message logger
 * and the GL entry point lookup. The object holds no state of its own, so each answer reflects
 * those parts at the moment of the call.
 */
#include "app/ShellEngineHost.h"

#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "app/GLFunctions.h"
#include "app/MessageLogger.h"

int ShellEngineHost::getWindowWidth() const {
  const GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getWidth() : GLDisplayManager::kDefaultWidth;
}

int ShellEngineHost::getWindowHeight() const {
  const GLDisplayManager* display = GLDisplayManager::findInstance();
  return display != nullptr ? display->getHeight() : GLDisplayManager::kDefaultHeight;
}

// The leading :: picks the free function; without it the name would mean this method, which would
// call itself without end.
void ShellEngineHost::printGLErrors(const std::string& location) { ::printGLErrors(location); }
void ShellEngineHost::logMessage(const std::string& line) { MessageLogger::getInstance()->log(line); }
void ShellEngineHost::openMessageLog(const std::string& name) { MessageLogger::getInstance()->openFile(name.c_str()); }
void ShellEngineHost::closeMessageLog() { MessageLogger::getInstance()->closeFile(); }
bool ShellEngineHost::isMessageLogOpen() const { return MessageLogger::getInstance()->isOpen(); }
void* ShellEngineHost::getProcAddress(const char* name) { return getGLProcAddress(name); }

void ShellEngineHost::install() {
  // Being static, the host outlives this call, so the installed pointer stays valid, and a
  // repeated call installs the same object.
  static ShellEngineHost host;
  graphics::EngineHost::install(&host);
}
