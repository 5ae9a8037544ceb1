#ifndef QV_GRAPHICS_PARTICLES_FANGENERATOR_H
#define QV_GRAPHICS_PARTICLES_FANGENERATOR_H

#include "graphics/particles/ParticleGenerator.h"

// Emits flat fans of particles from the source point: each fan turns the
// velocity (given in the source frame) evenly across the spread angle.
class FanGenerator : public ParticleGenerator {
public:
  FanGenerator() = default;
  FanGenerator(const math::Position& source, float spread, const math::Vector& velocity, float rate, float count,
               float size);

  ParticleGenerator* clone() const override { return new FanGenerator(*this); }
  // "FanGenerator rate count spread vx vy vz size".
  void buildFromString(const std::string& text) override;
  void generate(ParticleSystem& system, float dt) override;

private:
  float mSpread = 0.0f;
  math::Vector mVelocity = math::Vector::ZERO;
  float mSize = 0.0f;
  int mCount = 0;
};

#endif
