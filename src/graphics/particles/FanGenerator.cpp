/*
 * Sends out whole fans of particles, all starting at the source point. The count from
 * particlesToEmit is a number of fans, so the rate counts fans and each one takes mCount particles
 * from the system. The velocity is first turned from the source's frame and then swung to its
 * place in the fan.
 */
#include "graphics/particles/FanGenerator.h"

#include "graphics/particles/Particle.h"
#include "graphics/particles/ParticleStrings.h"
#include "graphics/particles/ParticleSystem.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"

#include <cstdio>

FanGenerator::FanGenerator(const math::Position& source, float spread, const math::Vector& velocity, float rate,
                           float count, float size)
    : mSpread(spread), mVelocity(velocity), mSize(size), mCount(static_cast<int>(count)) {
  setRate(rate);
  setSourcePosition(source);
}

void FanGenerator::buildFromString(const std::string& text) {
  float v[7];
  // The text starts with rate, count and spread, an order unlike the constructor's, so the call
  // below picks the values by index.
  const int read = std::sscanf(text.c_str(), "FanGenerator %f %f %f %f %f %f %f ", &v[0], &v[1], &v[2], &v[3], &v[4],
                               &v[5], &v[6]);
  // The count is checked while still a float, before the constructor cuts it to an int.
  if (read != 7 || !graphics::allFinite(v, 7) || !graphics::isParticleCount(v[1])) {
    ErrorLog::printError("FanGenerator::buildFromString(%s): Malformatted string found, ignoring.\n", text.c_str());
    return;
  }
  *this = FanGenerator(math::Position(), v[2], math::Vector(v[3], v[4], v[5]), v[0], v[1], v[6]);
}

void FanGenerator::generate(ParticleSystem& system, float dt) {
  if (dt <= 0.0f) return;
  const math::Position source = getSourcePosition();
  const math::Matrix4 frame(source);
  const int fans = particlesToEmit(dt);
  for (int fan = 0; fan < fans; ++fan) {
    for (int j = 0; j < mCount; ++j) {
      Particle* particle = newParticle(system);
      if (particle == nullptr) {
        ErrorLog::printError("FanGenerator::generate: Max particles reached, generate terminated early.\n");
        break;
      }
      math::Vector velocity = mVelocity;
      frame.rotateVector(velocity);
      // A single particle keeps the middle direction; the division by mCount - 1 would otherwise
      // be by zero.
      if (mCount > 1) {
        // Spaces the turns evenly with both edges included: 5 particles over a spread of 1 get
        // -0.5, -0.25, 0, 0.25 and 0.5.
        const float turn = (static_cast<float>(j) / static_cast<float>(mCount - 1) - 0.5f) * mSpread;
        velocity.rotateSpherical(turn, 0.0f);
      }
      particle->position = source.point();
      particle->velocity = velocity;
      particle->color = Color(kNewParticlePalette);
      particle->size = mSize;
    }
  }
}
