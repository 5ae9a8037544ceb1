#ifndef QV_UTIL_SLOWABLECLOCK_H
#define QV_UTIL_SLOWABLECLOCK_H

#include <cstdint>
#include <functional>
#include <string>

// The clock of the simulation. Physics time advances by a fixed step on
// every physics tick (kept on a grid of 1/16384 s); graphics time follows
// real time on every drawn frame, but by no more than one step a frame:
// the real time a frame could not follow is booked as slip, so a slow
// machine shows the game in slow motion rather than in jumps. Each physics
// tick first busy-waits until the throttle period since the last one has
// passed, which caps the frame rate.
//
// Settings: "user/rodevedod/world/PhysicsRate" (steps per second, default
// 20) and "user/rodevedod/world/PhysicsThrottle" (the most physics ticks per
// second, default 30, above the rate).
//
// Time comes from a tick source: milliseconds as a 32-bit count that may
// wrap. The game's clock reads SDL's millisecond ticks; tests pass their own.
class SlowableClock {
public:
  using TickSource = std::function<uint32_t()>;

  static constexpr float kDefaultRate = 20.0f;
  static constexpr float kDefaultThrottle = 30.0f;

  // The clock of the process (on SDL's ticks), made on first use and never
  // destroyed.
  static SlowableClock* getInstance();
  // SDL's millisecond tick count.
  static uint32_t sdlTicks();

  // Reads the settings (a bad one ends the program with its message), then
  // resets the clocks, which leaves the clock paused.
  explicit SlowableClock(TickSource ticks = sdlTicks);
  SlowableClock(const SlowableClock&) = delete;
  SlowableClock& operator=(const SlowableClock&) = delete;
  // Logs the statistics under 'e'.
  virtual ~SlowableClock();

  virtual bool isPhysicsTickDue();
  virtual void physicsTick();
  // The step, or 0 while paused.
  virtual float getPhysicsDeltaT();
  virtual float getPhysicsTime();
  virtual void setPaused(bool paused);
  virtual bool isPaused();
  virtual void graphicsTick();
  virtual float getGraphicsDeltaT();
  virtual float getGraphicsTime();
  virtual float getRealTimeMinusSlip();
  virtual bool isSlowMotion();
  virtual std::string printStatistics();

  // Physics time, frame time and slip back to 0; paused until setPaused(false).
  void resetClocks();
  // Seconds since the last reset.
  float getRealTime();
  float getSecondsSinceStart();
  int32_t getMillisecondsSinceStart();
  // An SDL tick value (such as an event's time stamp) on this clock's scale.
  int32_t toClockMilliseconds(uint32_t ticks) const;
  // Milliseconds until the next physics tick may begin, 0 when it may now.
  int32_t getThrottleWait();
  // The throttle's busy wait, on the clock of the process.
  static void sleepForExtraRealTime();
  // The same wait on this clock.
  void waitForThrottle();

  float getStep() const { return mStep; }
  int32_t getThrottlePeriod() const { return mThrottlePeriod; }
  int32_t getGraphicsFrames() const { return mGraphicsFrames; }
  int32_t getPhysicsFrames() const { return mPhysicsFrames; }
  float getSlip() const { return mSlip; }

private:
  uint32_t now() { return mTicks(); }

  TickSource mTicks;
  float mPhysicsTime = 0;
  float mStep = 0;
  float mFrameTime = 0;
  float mGraphicsDeltaT = 0;
  float mSlip = 0;
  uint32_t mStartTick = 0;
  uint32_t mResetTick = 0;
  bool mSlowMotion = false;
  bool mPaused = true;
  int32_t mGraphicsFrames = 0;
  int32_t mPhysicsFrames = 0;
  uint32_t mLastPhysicsTick = 0;
  int32_t mThrottlePeriod = 0;
};

#endif
