/*
 * Keeps the fallback host as one function-local static, so its logged flag lasts the whole run and
 * repeated component events without a host cannot flood the log.
 */
#include "construction/ConstructionMatchHost.h"

#include "util/ErrorLog.h"

namespace {

class NeutralMatchHost : public ConstructionMatchHost {
public:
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

ConstructionMatchHost& ConstructionMatchHost::neutral() {
  static NeutralMatchHost neutral;
  return neutral;
}
