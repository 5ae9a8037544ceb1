#include "construction/ConstructionMatchHost.h"

#include "util/ErrorLog.h"

namespace {

ConstructionMatchHost* gHost = nullptr;

class NeutralMatchHost : public ConstructionMatchHost {
public:
  CSSWiringState* getCurrentCSSWS() override { return nullptr; }
  WSMWiringState* getCurrentWSMWS() override { return nullptr; }
  bool isComponentAuthorized(const std::string&, VirtualMachine*) override { return true; }
  void fillComponentEvent(Event&, const ComponentProxy&, bool) override {
    if (mLogged) return;
    mLogged = true;
    ErrorLog::printError("ConstructionMatchHost: match setup is not installed; no component events.\n");
  }

private:
  bool mLogged = false;
};

}  // namespace

ConstructionMatchHost::~ConstructionMatchHost() = default;

ConstructionMatchHost* ConstructionMatchHost::installed() { return gHost; }

ConstructionMatchHost* ConstructionMatchHost::install(ConstructionMatchHost* host) {
  ConstructionMatchHost* previous = gHost;
  gHost = host;
  return previous;
}

ConstructionMatchHost& ConstructionMatchHost::current() {
  static NeutralMatchHost neutral;
  return gHost ? *gHost : neutral;
}
