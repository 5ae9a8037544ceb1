#ifndef QV_WORLD_TIMERHANDLER_H
#define QV_WORLD_TIMERHANDLER_H

#include "vm/VmData.h"

#include <cstdint>

// One timer: an ICE handler run after a delay, once or every period. An
// entry with ID 0 is free. A live timer is never copied.
class TimerHandler {
public:
  TimerHandler() = default;
  // Only free entries are copied; a live source goes to the assertion
  // handler and the copy starts free, so no ID ever runs twice.
  TimerHandler(const TimerHandler& rhs);
  TimerHandler& operator=(const TimerHandler&) = delete;
  virtual ~TimerHandler() = default;

  // Makes the entry live with a new ID from the process-wide counter.
  int32_t init(const VmData& handler, float deltaT, bool repeat);
  void kill() { mID = 0; }
  bool isFree() const { return mID == 0; }
  bool hasID(int32_t id) const { return mID == id; }
  int32_t getID() const { return mID; }
  void setPaused(bool paused) { mPaused = paused; }
  bool isPaused() const { return mPaused; }
  float getTimeLeft() const { return mTimeLeft; }
  // Counts the step down and runs the handler when the time left goes
  // below zero; true when the entry is free afterwards.
  bool tick(float dt);

private:
  int32_t mID = 0;
  VmData mHandler;
  float mDeltaT = 0.0f;
  float mTimeLeft = 0.0f;
  bool mPaused = false;
  bool mRepeat = false;
};

#endif
