#ifndef QV_WORLD_TIMERHANDLERLIST_H
#define QV_WORLD_TIMERHANDLERLIST_H

#include "world/TimerHandler.h"

#include <cstdint>
#include <deque>

// The timers of the process, ticked once per world step. Entries are never
// erased or moved while timers run: an ended timer's entry becomes free and
// is reused by the next registration, and a registration while no entry is
// free appends one that the running tick still reaches.
class TimerHandlerList {
public:
  static TimerHandlerList* getInstance();

  TimerHandlerList() = default;
  TimerHandlerList(const TimerHandlerList&) = delete;
  TimerHandlerList& operator=(const TimerHandlerList&) = delete;
  virtual ~TimerHandlerList() = default;

  // The new timer's ID; 0 for a value that is no handler or whose machine
  // is gone.
  virtual int32_t addHandler(const VmData& handler, float deltaT, bool repeat);
  virtual bool removeHandler(int32_t id);
  virtual bool pauseTimer(int32_t id, bool pause);
  // Destroys every entry; never from a handler during a tick.
  virtual void removeAll();
  virtual void tick(float dt);

  size_t size() const { return mTimers.size(); }
  // The live timer with the ID, or null.
  const TimerHandler* find(int32_t id) const;

private:
  TimerHandler* findLive(int32_t id);

  std::deque<TimerHandler> mTimers;
};

#endif
