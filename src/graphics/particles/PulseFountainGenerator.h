#ifndef QV_GRAPHICS_PARTICLES_PULSEFOUNTAINGENERATOR_H
#define QV_GRAPHICS_PARTICLES_PULSEFOUNTAINGENERATOR_H

#include "graphics/particles/FountainGenerator.h"

// A fountain switched on and off in a cycle: it sprays for the on time,
// then rests for the off time.
class PulseFountainGenerator : public FountainGenerator {
public:
  PulseFountainGenerator() = default;

  ParticleGenerator* clone() const override { return new PulseFountainGenerator(*this); }
  // "PulseFountainGenerator on off FountainGenerator ..." with a whole
  // fountain string after the two times.
  void buildFromString(const std::string& text) override;
  void generate(ParticleSystem& system, float dt) override;

private:
  float mOnTime = 1.0f;
  float mOffTime = 0.0f;
  float mPhase = 0.0f;
};

#endif
