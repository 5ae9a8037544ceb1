/*
 * Counts one timer down and runs its script handler. init arms an entry, each tick takes the step
 * off the time left, and kill frees the entry by zeroing its ID, while the other fields keep their
 * old values until the next init.
 */
#include "world/TimerHandler.h"

#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "vm/ExitState.h"
#include "vm/VirtualMachine.h"

#include <string>

TimerHandler::TimerHandler(const TimerHandler& rhs) {
  if (rhs.mID != 0) {
    ErrorLog::suspend("TimerHandlerList", __LINE__, "rhs.mID == 0");
    return;
  }
  // A free entry may still hold the value of a machine that is gone, which
  // cannot be counted again.
  if (rhs.mHandler.findVM() != nullptr) mHandler = rhs.mHandler;
  mDeltaT = rhs.mDeltaT;
  mTimeLeft = rhs.mTimeLeft;
  mPaused = rhs.mPaused;
  mRepeat = rhs.mRepeat;
}

int32_t TimerHandler::init(const VmData& handler, float deltaT, bool repeat) {
  mID = nextUniqueId();
  mHandler = handler;
  mDeltaT = deltaT;
  mTimeLeft = deltaT;
  mRepeat = repeat;
  mPaused = false;
  return mID;
}

bool TimerHandler::tick(float dt) {
  if (mID == 0) return true;
  if (mPaused) return false;
  mTimeLeft -= dt;
  if (mTimeLeft >= 0.0f) return false;
  VirtualMachine* vm = mHandler.findVM();
  if (vm == nullptr) {
    if (ErrorLog::isEnabled('w')) {
      ErrorLog::printString("TimerHandler::tick: dead VM " + std::to_string(mHandler.getVMID()) +
                            " for timer handler");
    }
    kill();
    return true;
  }
  const int32_t rc = vm->invokeHandler(mHandler, 0);
  // A failed run is only logged unless the machine is gone, so a repeating timer carries on after
  // a script error.
  if (rc != EXIT_RANUNTILRETURN) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("TimerHandler::tick: invokeHandler(" + mHandler.toString() +
                            ") failed, rc = " + std::to_string(rc));
    }
    if (rc == VirtualMachine::kMachineGone) {
      if (ErrorLog::isEnabled('e')) ErrorLog::printString("Suppressing bad handler");
      kill();
      return true;
    }
  }
  if (mRepeat) {
    // Adding the period instead of restarting it keeps the overshoot: with a period of 1.0 and
    // steps of 0.4 the time left goes 0.6, 0.2, -0.2, the handler runs, and the next wait is 0.8.
    mTimeLeft += mDeltaT;
    return false;
  }
  kill();
  return true;
}
