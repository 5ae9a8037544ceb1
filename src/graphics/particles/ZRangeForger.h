#ifndef QV_GRAPHICS_PARTICLES_ZRANGEFORGER_H
#define QV_GRAPHICS_PARTICLES_ZRANGEFORGER_H

#include "graphics/particles/RangeForger.h"

// Blends colour and size by height between two heights (either may be the
// higher); at or beyond them a particle keeps what it has.
class ZRangeForger : public RangeForger {
public:
  ZRangeForger() = default;
  ZRangeForger(float startZ, float endZ, const Color& startColor, const Color& endColor, float startSize,
               float endSize)
      : RangeForger(startZ, endZ, startColor, endColor, startSize, endSize) {}

  ParticleForger* clone() const override { return new ZRangeForger(*this); }
  // "ZRangeForger startZ endZ (r g b a) (r g b a) startSize endSize".
  void buildFromString(const std::string& text) override;
  void forge(ParticleSystem& system, float now) override;
};

#endif
