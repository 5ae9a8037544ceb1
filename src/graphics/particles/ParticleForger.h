#ifndef QV_GRAPHICS_PARTICLES_PARTICLEFORGER_H
#define QV_GRAPHICS_PARTICLES_PARTICLEFORGER_H

#include "graphics/particles/ParticleSystem.h"

#include <string>

// Changes the colour and size of the live particles of a system.
class ParticleForger {
public:
  virtual ~ParticleForger() = default;
  virtual ParticleForger* clone() const = 0;
  virtual void buildFromString(const std::string& text) = 0;
  virtual void forge(ParticleSystem& system, float now) = 0;

protected:
  ParticleForger() = default;
  ParticleForger(const ParticleForger&) = default;
  ParticleForger& operator=(const ParticleForger&) = default;

  static Particle* getParticles(ParticleSystem& system, int& count) {
    count = system.getNumParticles();
    return system.getParticles();
  }
  // Every channel a * f + b * (1 - f), in 0 to 1 per channel.
  static Color mix(const Color& a, const Color& b, float f) {
    Color mixed;
    mixed.setRedF(a.getRedF() * f + b.getRedF() * (1.0f - f));
    mixed.setGreenF(a.getGreenF() * f + b.getGreenF() * (1.0f - f));
    mixed.setBlueF(a.getBlueF() * f + b.getBlueF() * (1.0f - f));
    mixed.setAlphaF(a.getAlphaF() * f + b.getAlphaF() * (1.0f - f));
    return mixed;
  }
};

#endif
