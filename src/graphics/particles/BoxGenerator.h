#ifndef QV_GRAPHICS_PARTICLES_BOXGENERATOR_H
#define QV_GRAPHICS_PARTICLES_BOXGENERATOR_H

#include "graphics/particles/ParticleGenerator.h"
#include "util/Box.h"

// Emits particles at random points of a box about the source, aligned with
// the world axes, all with one velocity.
class BoxGenerator : public ParticleGenerator {
public:
  BoxGenerator();
  BoxGenerator(const math::Point& source, const math::Box& box, float rate, float size, const math::Vector& velocity);

  ParticleGenerator* clone() const override { return new BoxGenerator(*this); }
  // "BoxGenerator rate ex ey ez size (vx vy vz)".
  void buildFromString(const std::string& text) override;
  void generate(ParticleSystem& system, float dt) override;

private:
  math::Box mBox;
  float mSize = 0.0f;
  math::Vector mVelocity = math::Vector::ZERO;
};

#endif
