#include "app/ShellEngineHost.h"

#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "app/GLFunctions.h"
#include "app/MessageLogger.h"

int ShellEngineHost::getWindowWidth() const { return GLDisplayManager::getInstance()->getWidth(); }
int ShellEngineHost::getWindowHeight() const { return GLDisplayManager::getInstance()->getHeight(); }
void ShellEngineHost::printGLErrors(const std::string& location) { ::printGLErrors(location); }
void ShellEngineHost::logMessage(const std::string& line) { MessageLogger::getInstance()->log(line); }
void* ShellEngineHost::getProcAddress(const char* name) { return getGLProcAddress(name); }

void ShellEngineHost::install() {
  static ShellEngineHost host;
  graphics::setEngineHost(&host);
}
