#ifndef QV_GRAPHICS_PARTICLES_FLASHGENERATOR_H
#define QV_GRAPHICS_PARTICLES_FLASHGENERATOR_H

#include "graphics/particles/ParticleGenerator.h"
#include "util/Color.h"

// Emits one burst of particles in all directions from the source point, at
// the first step with time in it; then nothing.
class FlashGenerator : public ParticleGenerator {
public:
  FlashGenerator() = default;
  FlashGenerator(const math::Point& source, int count, float speed, float speedVariation, float size,
                 const Color& baseColor, const Color& colorVariation);

  ParticleGenerator* clone() const override { return new FlashGenerator(*this); }
  // "FlashGenerator count speed variation size", optionally followed by
  // "(r g b a) (r g b a)", the mean colour and its spread, 0 to 1.
  void buildFromString(const std::string& text) override;
  void generate(ParticleSystem& system, float dt) override;

private:
  int mCount = 0;
  float mSpeed = 0.0f;
  float mSpeedVariation = 0.0f;
  float mSize = 0.0f;
  Color mBaseColor;
  Color mColorVariation;
};

#endif
