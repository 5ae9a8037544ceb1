// Compiled alone: its kTwoPi has the name of another file's constant here.
#include "graphics/particles/FountainGenerator.h"

#include "graphics/particles/Particle.h"
#include "graphics/particles/ParticleStrings.h"
#include "graphics/particles/ParticleSystem.h"
#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kSpeedSpread = 0.2f;  // speeds vary by +-10 %
// A direction closer to the Z axis than this sprays along +Z.
constexpr float kAxisTolerance = 0.00001f;

}  // namespace

// The length of direction becomes the speed; its direction goes into mOrientation, the turn that
// takes UP to it.
FountainGenerator::FountainGenerator(const math::Position& source, float spread, const math::Vector& direction,
                                     float rate, float size)
    : mSpread(spread), mSpeed(direction.length()), mSize(size) {
  setRate(rate);
  setSourcePosition(source);
  // Near the axis the cross product below nearly vanishes and gives no usable forward axis, so
  // mOrientation keeps its initial value.
  if (std::fabs(direction.x) >= kAxisTolerance || std::fabs(direction.y) >= kAxisTolerance) {
    // Perpendicular to both UP and direction, so the two frames can share it as forward. Undoing
    // the upright frame and applying the turned one then leaves just the turn from UP to
    // direction.
    const math::Vector across = math::cross(math::Vector::UP, direction);
    math::Position upright;
    upright.setForward(across);
    upright.setUp(math::Vector::UP);
    math::Position turned;
    turned.setForward(across);
    turned.setUp(direction);
    mOrientation = math::Matrix4(upright);
    mOrientation.invert();
    mOrientation.multiply(math::Matrix4(turned));
  }
}

void FountainGenerator::buildFromString(const std::string& text) {
  float v[6];
  const int read =
      std::sscanf(text.c_str(), "FountainGenerator %f %f %f %f %f %f ", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  // All six values must be read and finite, or the fountain stays as it was.
  if (read != 6 || !graphics::allFinite(v, 6)) {
    ErrorLog::printError("FountainGenerator::buildFromString(%s): Malformatted string found, ignoring.\n",
                         text.c_str());
    return;
  }
  // Only the fountain's part: a pulsed fountain keeps its cycle.
  FountainGenerator::operator=(FountainGenerator(math::Position(), v[1], math::Vector(v[2], v[3], v[4]), v[0], v[5]));
}

void FountainGenerator::generate(ParticleSystem& system, float dt) {
  if (dt <= 0.0f) return;
  const math::Position source = getSourcePosition();
  const math::Matrix4 frame(source);
  const int count = particlesToEmit(dt);
  for (int i = 0; i < count; ++i) {
    Particle* particle = newParticle(system);
    if (particle == nullptr) {
      ErrorLog::printError("FountainGenerator::generate: Max particles reached, generate terminated early.\n");
      return;
    }
    // Starts along Z with a varied speed: for draws from 0 to 1 the factor is 0.9 to 1.1, so a
    // speed of 10 gives 9 to 11.
    math::Vector velocity(0.0f, 0.0f, ((unitRandom() - 0.5f) * kSpeedSpread + 1.0f) * mSpeed);
    // Drawn in separate statements because the order in which call arguments are evaluated is not
    // fixed.
    const float tilt = unitRandom();
    const float azimuth = unitRandom();
    // The order matters: the spray is first spread around Z, then mOrientation tilts it to the
    // fountain's direction, and last the frame turns it with the source.
    velocity.rotateSpherical(azimuth * kTwoPi, -(tilt * mSpread));
    mOrientation.rotateVector(velocity);
    frame.rotateVector(velocity);
    particle->velocity = velocity;
    // Each particle starts a random part of the step along its path, so those of one step do not
    // all sit at the source. With dt 0.1 and speed 10 the lead is up to 1.
    particle->position = source.point() + velocity * (dt * unitRandom());
    particle->color = Color(kNewParticlePalette);
    particle->size = mSize;
  }
}
