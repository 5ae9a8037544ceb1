/*
 * Moves a point by formula: the displacement is worked out anew from the time since the run began,
 * not added up frame by frame. moveBy speeds up for half the time and slows down for the other
 * half, while startAccelerating runs without an end until one of the brakes sets it. Once the end
 * has passed, updateTo adds the displacement to the base and stops. Times are in milliseconds, and
 * -1 means unset.
 */
#include "consoleqv/holobox/TimedMover.h"

#include "util/SlowableClock.h"

namespace {
SlowableClock* gClock = nullptr;

// Toward zero; a value past the int range (a brake on a zero
// acceleration, say) gives 0 rather than an undefined conversion.
int32_t truncateMillis(double value) {
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}
}  // namespace

void TimedMover::setClock(SlowableClock* clock) { gClock = clock; }

int32_t TimedMover::now() { return (gClock ? gClock : SlowableClock::getInstance())->getMillisecondsSinceStart(); }

void TimedMover::placeAt(const math::Vector& point) {
  mBase = point;
  mDisplacement = math::Vector::ZERO;
  mVelocity = math::Vector::ZERO;
  mLinearAcceleration = math::Vector::ZERO;
  mTurnTime = mEndTime = mLastTime = -1;
}

void TimedMover::moveBy(const math::Vector& displacement, float seconds) {
  finish();
  const int32_t start = now();
  mLastTime = start;
  // Half the way in half the time from rest gives 4d / t²: 3 units in 0.6 s need about 33.3, which
  // covers 1.5 by the turn.
  mLinearAcceleration = displacement * (4.0f / (seconds * seconds));
  mTurnTime = start + truncateMillis(seconds * 1000.0f * 0.5f);
  mEndTime = start + truncateMillis(seconds * 1000.0f);
  mVelocity = math::Vector::ZERO;
}

void TimedMover::updateTo(int32_t time) {
  if (mLastTime <= 0) return;
  bool finished = false;
  // A late update is held to the end time, so the point does not overshoot.
  if (mEndTime > 0 && time > mEndTime) {
    time = mEndTime;
    finished = true;
  }
  if (mTurnTime > 0 && time > mTurnTime) {
    // Past the turn, the first leg counts in full and the second starts at the speed gained, with
    // the acceleration reversed.
    const float dt1 = static_cast<float>(mTurnTime - mLastTime) * 0.001f;
    const float dt2 = static_cast<float>(time - mTurnTime) * 0.001f;
    mDisplacement = mVelocity * dt1 + mLinearAcceleration * (dt1 * 0.5f * dt1) +
                    (mVelocity + mLinearAcceleration * dt1) * dt2 - mLinearAcceleration * (dt2 * 0.5f * dt2);
  } else {
    const float dt = static_cast<float>(time - mLastTime) * 0.001f;
    mDisplacement = mVelocity * dt + mLinearAcceleration * (dt * 0.5f * dt);
  }
  if (finished) {
    commit();
    mVelocity = math::Vector::ZERO;
    mLinearAcceleration = math::Vector::ZERO;
    mTurnTime = mEndTime = mLastTime = -1;
  }
}

bool TimedMover::isAtRest() const {
  // moveBy keeps the velocity at zero during its run, so only the acceleration shows that it is
  // moving.
  return mVelocity.lengthSquared() < kRestSquared && mLinearAcceleration.lengthSquared() < kRestSquared;
}

void TimedMover::commit() {
  mBase += mDisplacement;
  mDisplacement = math::Vector::ZERO;
}

void TimedMover::finish() {
  if (mEndTime != -1) updateTo(mEndTime);
}

void TimedMover::startAccelerating(const math::Vector& acceleration) {
  finish();
  mLinearAcceleration = acceleration;
  mVelocity = math::Vector::ZERO;
  mTurnTime = mEndTime = -1;
  mLastTime = now();
}

void TimedMover::foldVelocity(int32_t time) {
  commit();
  // The speed gained must be added before mLastTime moves on, as it is measured from there.
  mVelocity += mLinearAcceleration * (static_cast<float>(time - mLastTime) / 1000.0f);
  mLastTime = time;
}

void TimedMover::brakeByFactor(float factor) {
  foldVelocity(now());
  mLinearAcceleration = mLinearAcceleration * factor;
  // The brake ends when x stops: speed 2 at acceleration -4 takes 500 ms.
  mEndTime = mLastTime - truncateMillis(1000.0 * mVelocity.x / mLinearAcceleration.x);
  mTurnTime = -1;
}

void TimedMover::brakeWithin(float seconds) {
  foldVelocity(now());
  // Speed 3 within 0.5 s gives -6; seconds must not be zero.
  mLinearAcceleration = -mVelocity / seconds;
  mEndTime = mLastTime + truncateMillis(seconds * 1000.0f);
  mTurnTime = -1;
}
