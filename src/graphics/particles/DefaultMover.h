#ifndef QV_GRAPHICS_PARTICLES_DEFAULTMOVER_H
#define QV_GRAPHICS_PARTICLES_DEFAULTMOVER_H

#include "graphics/particles/ParticleMover.h"

// Moves every particle along its velocity.
class DefaultMover : public ParticleMover {
public:
  DefaultMover() = default;
  ParticleMover* clone() const override { return new DefaultMover(*this); }
  void move(ParticleSystem& system, float dt) override;
  // Takes no parameters.
  void buildFromString(const std::string&) override {}
};

#endif
