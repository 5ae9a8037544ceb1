#ifndef QV_GRAPHICS_PARTICLES_JITTERMOVER_H
#define QV_GRAPHICS_PARTICLES_JITTERMOVER_H

#include "graphics/particles/ParticleMover.h"

// Moves every particle along its velocity plus a random displacement of
// the jitter speed; the velocity itself stays.
class JitterMover : public ParticleMover {
public:
  explicit JitterMover(float jitter) : mJitter(jitter) {}
  ParticleMover* clone() const override { return new JitterMover(*this); }
  void move(ParticleSystem& system, float dt) override;
  // "JitterMover jitter".
  void buildFromString(const std::string& text) override;

private:
  float mJitter;
};

#endif
