/*
 * Throws out a single burst of particles from one point, with random directions, speeds and
 * colours. mCount is both the size of the burst and the sign that it is still due: generate sets
 * it to 0 at the end, and later calls make nothing. Reading a valid text replaces the settings and
 * so arms a new burst.
 */
#include "graphics/particles/FlashGenerator.h"

#include "graphics/particles/Particle.h"
#include "graphics/particles/ParticleStrings.h"
#include "graphics/particles/ParticleSystem.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPlainValues = 4;
constexpr int kColouredValues = 12;

Color colorFrom(const float* rgba) {
  Color color;
  color.setRedF(rgba[0]);
  color.setGreenF(rgba[1]);
  color.setBlueF(rgba[2]);
  color.setAlphaF(rgba[3]);
  return color;
}

}  // namespace

FlashGenerator::FlashGenerator(const math::Point& source, int count, float speed, float speedVariation, float size,
                               const Color& baseColor, const Color& colorVariation)
    : mCount(count),
      mSpeed(speed),
      mSpeedVariation(speedVariation),
      mSize(size),
      mBaseColor(baseColor),
      mColorVariation(colorVariation) {
  setSourcePosition(math::Position(source, math::Vector::FORWARD, math::Vector::UP));
}

void FlashGenerator::buildFromString(const std::string& text) {
  int count = 0;
  // The count goes into its own int, so the floats are one fewer than the values read.
  float v[kColouredValues - 1];
  const int read = std::sscanf(text.c_str(), "FlashGenerator %d %f %f %f (%f %f %f %f) (%f %f %f %f)", &count, &v[0],
                               &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
  const bool plain = read == kPlainValues;
  // The number read is tested first, so allFinite sees only floats that sscanf filled: 3 for the
  // plain form, 11 with colours.
  if ((!plain && read != kColouredValues) || !graphics::allFinite(v, read - 1) ||
      !graphics::isParticleCount(count)) {
    ErrorLog::printError("FlashGenerator::buildFromString(%s): Malformatted string found, ignoring.\n", text.c_str());
    return;
  }
  // The plain form means opaque white without variation. Otherwise v[3] to v[6] are the mean
  // colour and v[7] to v[10] its spread.
  const Color base = plain ? Color(255, 255, 255, 255) : colorFrom(&v[3]);
  const Color variation = plain ? Color(0, 0, 0, 0) : colorFrom(&v[7]);
  *this = FlashGenerator(math::Point(0.0f, 0.0f, 0.0f), count, v[0], v[1], v[2], base, variation);
}

void FlashGenerator::generate(ParticleSystem& system, float dt) {
  if (dt <= 0.0f) return;
  const math::Point source = getSourcePosition().point();
  for (int i = 0; i < mCount; ++i) {
    Particle* particle = newParticle(system);
    if (particle == nullptr) {
      ErrorLog::printError("FlashGenerator::generate: Max particles reached, generate terminated early.\n");
      break;
    }
    particle->position = source;
    math::Vector direction;
    // The three draws only choose a direction; setLength below replaces their length with the
    // speed.
    direction.z = 2.0f * unitRandom() - 1.0f;
    direction.y = 2.0f * unitRandom() - 1.0f;
    direction.x = 2.0f * unitRandom() - 1.0f;
    float speed = mSpeed;
    // For draws from 0 to 1, a speed of 5 with variation 2 ends between 3 and 7. Without variation
    // no random number is drawn.
    if (mSpeedVariation != 0.0f) speed += (2.0f * unitRandom() - 1.0f) * mSpeedVariation;
    direction.setLength(speed);
    particle->velocity = direction;
    const uint8_t* base = mBaseColor.getData();
    const uint8_t* spread = mColorVariation.getData();
    int channel[4];
    for (int c = 0; c < 4; ++c) {
      const float value = static_cast<float>(base[c]) + static_cast<float>(spread[c]) * ((unitRandom() - 0.5f) * 2.0f);
      // The spread can push a channel out of the byte range, so it is clamped: a base of 200 with
      // spread 100 can reach 300 and becomes 255.
      channel[c] = std::clamp(static_cast<int>(value), 0, 255);
    }
    particle->color = Color(channel[0], channel[1], channel[2], channel[3]);
    particle->size = mSize;
  }
  // Also reached after the break above, so particles that found no room are not made up for later.
  mCount = 0;
}
