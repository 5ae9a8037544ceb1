#include "util/HandlerRegistry.h"

HandlerRegistry::~HandlerRegistry() = default;

void HandlerRegistry::addHandler(Handler* handler) { mHandlers.insert(handler); }

bool HandlerRegistry::removeHandler(Handler* handler) { return mHandlers.erase(handler) != 0; }

void HandlerRegistry::clear() { mHandlers.clear(); }

namespace {

// Clears the running flag however the run ends, so a handler that throws
// does not leave the registry refusing every later run.
class RunningScope {
public:
  explicit RunningScope(bool& running) : mRunning(running) { mRunning = true; }
  ~RunningScope() { mRunning = false; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

private:
  bool& mRunning;
};

}  // namespace

bool HandlerRegistry::runHandlers() {
  if (mRunning) return false;
  RunningScope scope(mRunning);
  if (!mHandlers.empty()) {
    const std::set<Handler*> running = mHandlers;
    for (Handler* handler : running) handler->run();
  }
  return true;
}

namespace {
unsigned int gNextUniqueId = 1;  // unsigned: counting on can never be undefined
}

int nextUniqueId() { return static_cast<int>(gNextUniqueId++); }
