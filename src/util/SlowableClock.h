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
// tick first waits until the throttle period since the last one has
// passed, which caps the frame rate: it sleeps through the bulk of the wait
// and spins only its last millisecond or so, so that it leaves the
// processor to the rasteriser's threads.
//
// Settings: "user/rodevedod/world/PhysicsRate" (steps per second, default
// 20) and "user/rodevedod/world/PhysicsThrottle" (the most physics ticks per
// second, default 30, above the rate).
//
// Time comes from a tick source: milliseconds as a 32-bit count that may
// wrap. The game's clock reads SDL's millisecond ticks and sleeps with
// SDL's delay; tests pass their own of both.
class SlowableClock {
public:
  using TickSource = std::function<uint32_t()>;
  // Gives the processor away for about so many milliseconds.
  using Sleeper = std::function<void(uint32_t)>;

  static constexpr float kDefaultRate = 20.0f;
  static constexpr float kDefaultThrottle = 30.0f;

  // The clock of the process (on SDL's ticks), made on first use and never
  // destroyed.
  static SlowableClock* getInstance();
  // SDL's millisecond tick count.
  static uint32_t sdlTicks();
  // SDL's delay.
  static void sdlDelay(uint32_t milliseconds);

  // Reads the settings (a bad one ends the program with its message), then
  // resets the clocks, which leaves the clock paused.
  explicit SlowableClock(TickSource ticks = sdlTicks, Sleeper sleep = sdlDelay);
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
  // The throttle's wait, on the clock of the process.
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
  Sleeper mSleep;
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
