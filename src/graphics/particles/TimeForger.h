#ifndef QV_GRAPHICS_PARTICLES_TIMEFORGER_H
#define QV_GRAPHICS_PARTICLES_TIMEFORGER_H

#include "graphics/particles/RangeForger.h"

// Blends colour and size by age: from the start values at the start age to
// the end values at the end age; outside that window a particle keeps what
// it has.
class TimeForger : public RangeForger {
public:
  TimeForger() = default;
  TimeForger(float startAge, float endAge, const Color& startColor, const Color& endColor, float startSize,
             float endSize)
      : RangeForger(startAge, endAge, startColor, endColor, startSize, endSize) {}

  ParticleForger* clone() const override { return new TimeForger(*this); }
  // "TimeForger startAge endAge (r g b a) (r g b a) startSize endSize".
  void buildFromString(const std::string& text) override;
  void forge(ParticleSystem& system, float now) override;
};

#endif
