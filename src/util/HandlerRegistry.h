#ifndef QV_UTIL_HANDLERREGISTRY_H
#define QV_UTIL_HANDLERREGISTRY_H

#include <set>

// A set of small actions run together at one moment (every drawn frame, the
// start and end of a scenario). Handlers may add or remove handlers, or ask
// for a run, while a run is under way.
class HandlerRegistry {
public:
  // A registered action. The registry does not own its handlers.
  class Handler {
  public:
    virtual ~Handler() = default;
    virtual void run() = 0;
  };

  HandlerRegistry() = default;
  HandlerRegistry(const HandlerRegistry&) = delete;
  HandlerRegistry& operator=(const HandlerRegistry&) = delete;
  virtual ~HandlerRegistry();

  void addHandler(Handler* handler);  // a handler already present is kept once
  bool removeHandler(Handler* handler);
  void clear();

  // Runs every handler once, from a copy of the set, so changes made during
  // the run apply to the next one. False, running nothing, when a run is
  // already under way.
  bool runHandlers();

private:
  std::set<Handler*> mHandlers;
  bool mRunning = false;
};

// The next ID of the process-wide counter: 1 first, never handed out twice.
int nextUniqueId();

#endif
