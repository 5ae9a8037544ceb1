#ifndef QV_GRAPHICS_PARTICLES_DISCRETETIMEFORGER_H
#define QV_GRAPHICS_PARTICLES_DISCRETETIMEFORGER_H

#include "graphics/particles/ParticleForger.h"
#include "util/Color.h"

// Moves colours and sizes towards a target step by step: each forge goes
// twice the step's share of the duration of the way.
class DiscreteTimeForger : public ParticleForger {
public:
  static constexpr float kDefaultDuration = 1.0f;

  DiscreteTimeForger();
  DiscreteTimeForger(float duration, const Color& targetColor, float targetSize);

  // A clone starts its steps now.
  ParticleForger* clone() const override { return new DiscreteTimeForger(mDuration, mTargetColor, mTargetSize); }
  // "DiscreteTimeForger duration (r g b a) size"; a duration must be
  // positive.
  void buildFromString(const std::string& text) override;
  void forge(ParticleSystem& system, float now) override;

private:
  float mDuration = kDefaultDuration;
  Color mTargetColor;
  float mTargetSize = 0.0f;
  float mLastTime;
};

#endif
