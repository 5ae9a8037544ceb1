#ifndef QV_CONSOLEQV_HOLOBOX_TIMEDMOVER_H
#define QV_CONSOLEQV_HOLOBOX_TIMEDMOVER_H

#include "util/Vector.h"

#include <cstdint>

class SlowableClock;

// A position eased over real time: a timed move accelerates uniformly for
// the first half of its duration and brakes uniformly for the second, so
// that it ends at rest exactly displaced. Nothing ticks it: every query
// evaluates the motion in closed form from the last fold, on the clock's
// whole milliseconds since start. A last time of 0 or less means idle, so
// a move begun at the clock's very first millisecond does not run.
class TimedMover {
public:
  // The clock every mover reads; null puts back the process clock.
  static void setClock(SlowableClock* clock);
  static int32_t now();

  TimedMover() = default;

  void placeAt(const math::Vector& point);
  void placeAt(float x, float y, float z) { placeAt(math::Vector(x, y, z)); }
  // An eased move by the displacement over the duration in seconds.
  void moveBy(const math::Vector& displacement, float seconds);
  void moveBy(float x, float y, float z, float seconds) { moveBy(math::Vector(x, y, z), seconds); }
  void update() { updateTo(now()); }
  void updateTo(int32_t time);
  // The position as last evaluated.
  math::Vector getPosition() const { return mBase + mDisplacement; }
  bool isAtRest() const;
  void commit();
  // Evaluates a timed move at its end time (without folding it).
  void finish();
  void shiftBase(const math::Vector& offset) { mBase += offset; }
  void shiftBase(float x, float y, float z) { shiftBase(math::Vector(x, y, z)); }
  void startAccelerating(const math::Vector& acceleration);
  void startAccelerating(float x, float y, float z) { startAccelerating(math::Vector(x, y, z)); }
  void brakeByFactor(float factor);
  void brakeWithin(float seconds);

  int32_t getTurnTime() const { return mTurnTime; }
  int32_t getEndTime() const { return mEndTime; }
  int32_t getLastTime() const { return mLastTime; }
  const math::Vector& getBase() const { return mBase; }
  const math::Vector& getDisplacement() const { return mDisplacement; }

private:
  static constexpr float kRestSquared = 1e-6f;

  // Velocity and time brought up to now, the displacement folded first.
  void foldVelocity(int32_t time);

  math::Vector mBase = math::Vector::ZERO;
  math::Vector mDisplacement = math::Vector::ZERO;
  math::Vector mVelocity = math::Vector::ZERO;
  math::Vector mLinearAcceleration = math::Vector::ZERO;
  int32_t mTurnTime = -1;
  int32_t mEndTime = -1;
  int32_t mLastTime = -1;
};

#endif
