/*
 * Fills a box around the source with new particles at random places. Each generate asks
 * particlesToEmit how many are due for the time step, takes them one by one from the system and
 * sets position, velocity, colour and size. The settings come from the constructor or from a text,
 * which is applied only as a whole.
 */
#include "graphics/particles/BoxGenerator.h"

#include "graphics/particles/Particle.h"
#include "graphics/particles/ParticleStrings.h"
#include "graphics/particles/ParticleSystem.h"
#include "util/ErrorLog.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSteps = 512;

// A coordinate in [centre - extent, centre + extent) in steps of 1/512 of
// the width.
float randomIn(float centre, float extent) {
  // The remainder is 0 to 511, so u stays below 1 and the upper face is left out. With centre 0
  // and extent 1 the results run from -1 to 0.99609375.
  const float u = static_cast<float>(std::rand() % kSteps) / kSteps;
  return u * 2.0f * extent + centre - extent;
}

}  // namespace

BoxGenerator::BoxGenerator() {
  mBox.halfExtent[0] = mBox.halfExtent[1] = mBox.halfExtent[2] = 1.0f;
}

BoxGenerator::BoxGenerator(const math::Point& source, const math::Box& box, float rate, float size,
                           const math::Vector& velocity)
    : mBox(box), mSize(size), mVelocity(velocity) {
  setRate(rate);
  setSourcePosition(math::Position(source, math::Vector::FORWARD, math::Vector::UP));
}

void BoxGenerator::buildFromString(const std::string& text) {
  float v[8];
  // sscanf returns the number of values it stored, so anything but 8 means the text broke off or
  // did not match.
  const int read = std::sscanf(text.c_str(), "BoxGenerator %f %f %f %f %f (%f %f %f)", &v[0], &v[1], &v[2], &v[3],
                               &v[4], &v[5], &v[6], &v[7]);
  if (read != 8 || !graphics::allFinite(v, 8)) {
    ErrorLog::printError("BoxGenerator::buildFromString(%s): Malformatted string found, ignoring.\n", text.c_str());
    return;
  }
  // The text gives half extents and no position, so the generator assigned below is built with its
  // source at the origin.
  math::Box box;
  box.halfExtent[0] = v[1];
  box.halfExtent[1] = v[2];
  box.halfExtent[2] = v[3];
  *this = BoxGenerator(math::Point(0.0f, 0.0f, 0.0f), box, v[0], v[4], math::Vector(v[5], v[6], v[7]));
}

void BoxGenerator::generate(ParticleSystem& system, float dt) {
  if (dt <= 0.0f) return;
  const int count = particlesToEmit(dt);
  const math::Point source = getSourcePosition().point();
  for (int i = 0; i < count; ++i) {
    Particle* particle = newParticle(system);
    if (particle == nullptr) {
      ErrorLog::printError("BoxGenerator::generate: Max particles reached, generate terminated early.\n");
      // Particles made so far in this call stay; the rest of the count is not tried.
      return;
    }
    const float x = randomIn(source.x + mBox.center.x, mBox.halfExtent[0]);
    const float y = randomIn(source.y + mBox.center.y, mBox.halfExtent[1]);
    const float z = randomIn(source.z + mBox.center.z, mBox.halfExtent[2]);
    particle->position = math::Point(x, y, z);
    particle->velocity = mVelocity;
    particle->color = Color(kNewParticlePalette);
    particle->size = mSize;
  }
}
