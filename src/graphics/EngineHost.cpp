/*
 * Supplies the host that answers until a real one is installed, and sends the GL error check to
 * whichever host is current when it is called.
 */
#include "graphics/EngineHost.h"

namespace graphics {

namespace {

class NoHost : public EngineHost {
public:
  int getWindowWidth() const override { return 0; }
  int getWindowHeight() const override { return 0; }
  void printGLErrors(const std::string&) override {}
  void logMessage(const std::string&) override {}
  void* getProcAddress(const char*) override { return nullptr; }
};

}  // namespace

EngineHost& EngineHost::neutral() {
  // Built on the first call, so it does not depend on static initialisation order.
  static NoHost host;
  return host;
}

void checkGLErrors(const char* source, int line) {
  EngineHost::current().printGLErrors(std::string(source) + " line " + std::to_string(line));
}

}  // namespace graphics
