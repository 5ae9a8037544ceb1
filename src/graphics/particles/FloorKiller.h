/*
 * Declares a killer that judges by height alone and makes no use of the time it is given.
 */
#ifndef QV_GRAPHICS_PARTICLES_FLOORKILLER_H
#define QV_GRAPHICS_PARTICLES_FLOORKILLER_H

#include "graphics/particles/ParticleKiller.h"

// Removes the particles below a height.
class FloorKiller : public ParticleKiller {
public:
  // Without a default constructor, a floor is set before any text is read.
  explicit FloorKiller(float floorZ) : mFloorZ(floorZ) {}
  ParticleKiller* clone() const override { return new FloorKiller(*this); }
  void kill(ParticleSystem& system, float now) override;
  // "FloorKiller z".
  void buildFromString(const std::string& text) override;

private:
  float mFloorZ;
};

#endif
