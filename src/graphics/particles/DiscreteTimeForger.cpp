/*
 * Blends every particle's colour and size towards a target, by a fraction taken from the time
 * since the previous forge. The second argument of forge is therefore a point in time, not a step.
 * The constructors start mLastTime from the physics clock, so the times passed in must be on that
 * clock.
 */
#include "graphics/particles/DiscreteTimeForger.h"

#include "graphics/EngineClock.h"
#include "graphics/particles/ParticleStrings.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"

#include <cstdio>

namespace {
constexpr int kValues = 6;
}  // namespace

DiscreteTimeForger::DiscreteTimeForger() : mLastTime(graphics::engineClock().getPhysicsTime()) {}

DiscreteTimeForger::DiscreteTimeForger(float duration, const Color& targetColor, float targetSize)
    : mDuration(duration),
      mTargetColor(targetColor),
      mTargetSize(targetSize),
      mLastTime(graphics::engineClock().getPhysicsTime()) {}

void DiscreteTimeForger::buildFromString(const std::string& text) {
  float v[kValues];
  const int read = std::sscanf(text.c_str(), "DiscreteTimeForger %f (%f %f %f %f) %f", &v[0], &v[1], &v[2], &v[3],
                               &v[4], &v[5]);
  const int finite = graphics::finitePrefix(v, read);
  const bool positive = finite >= 1 && v[0] > 0.0f;
  // A valid duration is kept even if a later value fails; colour and size change only when all six
  // are good.
  if (positive) mDuration = v[0];
  if (finite < kValues || !positive) {
    ErrorLog::printError("DiscreteTimeForger::buildFromString(%s): Invalid string specified, expecting 6 arguments "
                         "with a duration above 0.\n",
                         text.c_str());
    return;
  }
  mTargetColor.setRedF(v[1]);
  mTargetColor.setGreenF(v[2]);
  mTargetColor.setBlueF(v[3]);
  mTargetColor.setAlphaF(v[4]);
  mTargetSize = v[5];
}

void DiscreteTimeForger::forge(ParticleSystem& system, float now) {
  // Written as a negation so that a NaN duration also stops here, before the division.
  if (!(mDuration > 0.0f)) return;
  // With a duration of 2 and a step of 0.1, f is 0.1: a size of 10 with target 0 becomes 9, then
  // 8.1.
  const float f = (now - mLastTime) / mDuration * 2.0f;
  mLastTime = now;
  int count = 0;
  Particle* particles = getParticles(system, count);
  for (int i = 0; i < count; ++i) {
    particles[i].color = mix(mTargetColor, particles[i].color, f);
    particles[i].size = particles[i].size * (1.0f - f) + mTargetSize * f;
  }
}
