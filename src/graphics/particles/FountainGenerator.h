#ifndef QV_GRAPHICS_PARTICLES_FOUNTAINGENERATOR_H
#define QV_GRAPHICS_PARTICLES_FOUNTAINGENERATOR_H

#include "graphics/particles/ParticleGenerator.h"
#include "util/Matrix4.h"

// Sprays particles in a cone about a direction given in the source frame,
// at the direction's length as speed (varied by up to a tenth).
class FountainGenerator : public ParticleGenerator {
public:
  FountainGenerator() = default;
  FountainGenerator(const math::Position& source, float spread, const math::Vector& direction, float rate,
                    float size);

  ParticleGenerator* clone() const override { return new FountainGenerator(*this); }
  // "FountainGenerator rate spread dx dy dz size".
  void buildFromString(const std::string& text) override;
  void generate(ParticleSystem& system, float dt) override;

private:
  float mSpread = 0.0f;
  float mSpeed = 0.0f;
  math::Matrix4 mOrientation;  // turns +Z onto the direction
  float mSize = 0.0f;
};

#endif
