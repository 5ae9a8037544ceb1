#ifndef QV_GRAPHICS_PARTICLES_TIMEKILLER_H
#define QV_GRAPHICS_PARTICLES_TIMEKILLER_H

#include "graphics/particles/ParticleKiller.h"

// Removes the particles older than the lifetime, and those below height 0.
class TimeKiller : public ParticleKiller {
public:
  explicit TimeKiller(float lifetime) : mLifetime(lifetime) {}
  ParticleKiller* clone() const override { return new TimeKiller(*this); }
  void kill(ParticleSystem& system, float now) override;
  // "TimeKiller seconds".
  void buildFromString(const std::string& text) override;

private:
  float mLifetime;
};

#endif
