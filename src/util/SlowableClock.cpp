#include "util/SlowableClock.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <sstream>

namespace {

const char kRateKey[] = "user/rodevedod/world/PhysicsRate";
const char kThrottleKey[] = "user/rodevedod/world/PhysicsThrottle";
const char kBadRate[] =
    "SlowableClock: You have a regentry called PhysicsRate - if you use it, it must NOT be <= zero. Default if you "
    "delete it is 20.";
const char kBadThrottle[] =
    "SlowableClock: You have a regentry called PhysicsThrottle - if you use it, it must NOT be <= the PhysicsRate. "
    "Default if you delete it is 30.";

constexpr float kTimeGrid = 16384.0f;      // physics time is a multiple of 1/16384 s
constexpr float kSecondsPerTick = 0.001f;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int32_t kLongestWait = 50;       // ms; a longer throttle wait is cut to this
constexpr int32_t kWaitTolerance = 5;      // ms; the wait ends this close to the next tick
constexpr int32_t kSpunWait = 1;           // ms; the last stretch of the wait, spun rather than slept
constexpr int kSpinsPerMeasure = 100000;   // loop passes between readings of the tick count

// Milliseconds from one tick count to a later one, across a wrap of the count.
int32_t ticksBetween(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

}  // namespace

SlowableClock* SlowableClock::getInstance() {
  static SlowableClock* const instance = new SlowableClock;
  return instance;
}

uint32_t SlowableClock::sdlTicks() { return SDL_GetTicks(); }
void SlowableClock::sdlDelay(uint32_t milliseconds) { SDL_Delay(milliseconds); }

SlowableClock::SlowableClock(TickSource ticks, Sleeper sleep)
    : mTicks(ticks ? std::move(ticks) : TickSource(sdlTicks)), mSleep(sleep ? std::move(sleep) : Sleeper(sdlDelay)) {
  float rate = kDefaultRate;
  util::RegEntry& rateEntry = util::RegistryMap::lookup(kRateKey);
  if (rateEntry.exists()) {
    rate = rateEntry.getFloat();
    if (!(0 < rate)) ErrorLog::fatalError("%s", kBadRate);
  }
  float throttle = kDefaultThrottle;
  util::RegEntry& throttleEntry = util::RegistryMap::lookup(kThrottleKey);
  if (throttleEntry.exists()) {
    throttle = throttleEntry.getFloat();
    if (!(throttle > rate)) ErrorLog::fatalError("%s", kBadThrottle);
  }
  mStep = 1.0f / rate;
  // Whole milliseconds, truncated; a throttle so slow that the period would
  // not fit is held at the longest period there is.
  const double period = std::trunc(kMillisecondsPerSecond / throttle);
  mThrottlePeriod = period < INT32_MAX ? static_cast<int32_t>(period) : INT32_MAX;
  mStartTick = now();
  mLastPhysicsTick = mStartTick;
  resetClocks();
}

SlowableClock::~SlowableClock() {
  if (ErrorLog::isEnabled('e')) ErrorLog::printString(printStatistics());
}

void SlowableClock::resetClocks() {
  if (ErrorLog::isEnabled('k')) ErrorLog::printString("SlowableClock::resetClocks");
  mPhysicsTime = 0;
  mFrameTime = 0;
  mGraphicsDeltaT = 0;
  mSlip = 0;
  mResetTick = now();
  mPaused = true;
  mSlowMotion = false;
}

float SlowableClock::getRealTime() { return static_cast<float>(ticksBetween(mResetTick, now())) * kSecondsPerTick; }

float SlowableClock::getSecondsSinceStart() {
  return static_cast<float>(ticksBetween(mStartTick, now())) * kSecondsPerTick;
}

int32_t SlowableClock::getMillisecondsSinceStart() { return ticksBetween(mStartTick, now()); }

int32_t SlowableClock::toClockMilliseconds(uint32_t ticks) const { return ticksBetween(mStartTick, ticks); }

int32_t SlowableClock::getThrottleWait() {
  const int32_t wait = ticksBetween(now(), mLastPhysicsTick + static_cast<uint32_t>(mThrottlePeriod));
  return wait < 0 ? 0 : wait;
}

void SlowableClock::sleepForExtraRealTime() { getInstance()->waitForThrottle(); }

void SlowableClock::waitForThrottle() {
  int32_t wait = getThrottleWait();
  if (wait > kLongestWait) {
    if (ErrorLog::isEnabled('e')) {
      std::ostringstream text;
      text << "SlowableClock::sleepForExtraRealTime #1 had too long to wait: " << wait;
      ErrorLog::printString(text.str());
    }
    wait = kLongestWait;
  }
  // Sleep until about a millisecond before the wait would end: a sleep may
  // overshoot by a little, and the cap must not slip. The wait slept is
  // never longer than the wait left after the cut above.
  int32_t sleepable = wait - kWaitTolerance - kSpunWait;
  while (sleepable > 0) {
    const int32_t left = getThrottleWait() - kWaitTolerance - kSpunWait;
    const int32_t nap = left < sleepable ? left : sleepable;
    if (nap <= 0) break;
    mSleep(static_cast<uint32_t>(nap));
    sleepable -= nap;
  }
  const int32_t afterSleep = getThrottleWait();
  if (afterSleep < wait) wait = afterSleep;
  // Spin through the rest: the tick count is read again only every so many
  // passes. A reading above the wait so far (the tick count went back, or
  // the wait was cut) still shortens it by one, so the wait always ends.
  int spins = 0;
  while (wait > kWaitTolerance) {
    if (++spins < kSpinsPerMeasure) continue;
    spins = 0;
    const int32_t measured = getThrottleWait();
    if (measured > wait) {
      if (ErrorLog::isEnabled('e')) {
        std::ostringstream text;
        text << "SlowableClock::sleepForExtraRealTime had a longer wait, keeping original." << measured;
        ErrorLog::printString(text.str());
      }
      --wait;
    } else {
      wait = measured;
    }
  }
}

bool SlowableClock::isPhysicsTickDue() { return getPhysicsTime() + mStep < getRealTime(); }

void SlowableClock::physicsTick() {
  waitForThrottle();
  mLastPhysicsTick = now();
  ++mPhysicsFrames;
  if (!mPaused) mPhysicsTime = std::floor((mPhysicsTime + mStep) * kTimeGrid + 0.5f) / kTimeGrid;
  if (ErrorLog::isEnabled('k')) {
    std::ostringstream text;
    text << "SlowableClock:: physics tick #" << mPhysicsFrames << (mPaused ? " (paused)" : " (running)")
         << ", deltaT=" << mStep << ", realTime=" << mPhysicsTime;
    ErrorLog::printString(text.str());
  }
}

float SlowableClock::getPhysicsDeltaT() { return mPaused ? 0.0f : mStep; }
float SlowableClock::getPhysicsTime() { return mPhysicsTime; }
void SlowableClock::setPaused(bool paused) { mPaused = paused; }
bool SlowableClock::isPaused() { return mPaused; }

void SlowableClock::graphicsTick() {
  ++mGraphicsFrames;
  const float real = getRealTime();
  const float newSlip = real - mFrameTime - mSlip - mStep;
  if (ErrorLog::isEnabled('k')) {
    std::ostringstream text;
    text << "SlowableClock:: newSlip = " << real << " - " << mFrameTime << " - " << mSlip << " - " << mStep
         << " = " << newSlip;
    ErrorLog::printString(text.str());
  }
  if (newSlip > 0) {
    mSlowMotion = true;
    mGraphicsDeltaT = mStep;
    mSlip += newSlip;
  } else {
    mSlowMotion = false;
    mGraphicsDeltaT = real - mFrameTime;
  }
  mFrameTime += mGraphicsDeltaT;
  if (ErrorLog::isEnabled('k')) {
    std::ostringstream text;
    text << "SlowableClock:: graphics tick #" << mGraphicsFrames << ", deltaT=" << mGraphicsDeltaT
         << ", frameTime=" << mFrameTime << ", slip=" << mSlip;
    ErrorLog::printString(text.str());
  }
}

float SlowableClock::getGraphicsDeltaT() { return mGraphicsDeltaT; }
float SlowableClock::getGraphicsTime() { return mFrameTime; }
float SlowableClock::getRealTimeMinusSlip() { return getRealTime() - mSlip; }
bool SlowableClock::isSlowMotion() { return mSlowMotion; }

std::string SlowableClock::printStatistics() {
  std::ostringstream text;
  text << mGraphicsFrames << " graphics frames, " << mPhysicsFrames << " physics frames, " << getSecondsSinceStart()
       << " seconds total run time.";
  return text.str();
}
