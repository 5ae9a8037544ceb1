#ifndef QV_GRAPHICS_PARTICLES_DEFAULTFORGER_H
#define QV_GRAPHICS_PARTICLES_DEFAULTFORGER_H

#include "graphics/particles/ParticleForger.h"

// Leaves colours and sizes as the generator made them.
class DefaultForger : public ParticleForger {
public:
  DefaultForger() = default;
  ParticleForger* clone() const override { return new DefaultForger(*this); }
  void buildFromString(const std::string&) override {}
  void forge(ParticleSystem&, float) override {}
};

#endif
