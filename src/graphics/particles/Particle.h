#ifndef QV_GRAPHICS_PARTICLES_PARTICLE_H
#define QV_GRAPHICS_PARTICLES_PARTICLE_H

#include "util/Color.h"
#include "util/Point.h"
#include "util/Vector.h"

// One particle of a particle system: a camera-facing square drawn at its
// position. A fresh slot is at the origin, moving along +X, opaque black.
struct Particle {
  math::Point position;
  math::Vector velocity;
  float birthTime = 0.0f;
  float size = 0.0f;
  Color color;
};

#endif
