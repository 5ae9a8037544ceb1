#ifndef QV_GRAPHICS_PARTICLES_GRAVITYAIRMOVER_H
#define QV_GRAPHICS_PARTICLES_GRAVITYAIRMOVER_H

#include "graphics/particles/ParticleMover.h"

// Gravity along Z with air drag: every update takes away 30 % of the speed
// above the top speed.
class GravityAirMover : public ParticleMover {
public:
  GravityAirMover(float gravity, float maxSpeed) : mGravity(gravity), mMaxSpeed(maxSpeed) {}
  ParticleMover* clone() const override { return new GravityAirMover(*this); }
  void move(ParticleSystem& system, float dt) override;
  // "GravityAirMover gravity maxSpeed".
  void buildFromString(const std::string& text) override;

private:
  float mGravity;
  float mMaxSpeed;
};

#endif
