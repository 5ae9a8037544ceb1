#ifndef QV_GRAPHICS_PARTICLES_GRAVITYMOVER_H
#define QV_GRAPHICS_PARTICLES_GRAVITYMOVER_H

#include "graphics/particles/ParticleMover.h"

// Accelerates every particle along Z, then moves it.
class GravityMover : public ParticleMover {
public:
  explicit GravityMover(float gravity) : mGravity(gravity) {}
  ParticleMover* clone() const override { return new GravityMover(*this); }
  void move(ParticleSystem& system, float dt) override;
  // "GravityMover gravity".
  void buildFromString(const std::string& text) override;

private:
  float mGravity;
};

#endif
