/*
 * Turns a twelve-value string into the two ends of a range, with a colour and a size for either
 * end, and mixes those ends into a particle. A subclass passes its own format to readFromString,
 * then decides per particle whether it lies in the range and gives blend the weight.
 */
#include "graphics/particles/RangeForger.h"

#include "graphics/particles/ParticleStrings.h"
#include "util/ErrorLog.h"

#include <cstdio>

namespace {

// Positions of the values in the string.
constexpr int kStartSize = 10;
constexpr int kEndSize = 11;

void setColor(Color& color, const float* rgba) {
  color.setRedF(rgba[0]);
  color.setGreenF(rgba[1]);
  color.setBlueF(rgba[2]);
  color.setAlphaF(rgba[3]);
}

}  // namespace

RangeForger::RangeForger(float start, float end, const Color& startColor, const Color& endColor, float startSize,
                         float endSize)
    : mStart(start),
      mEnd(end),
      mStartColor(startColor),
      mEndColor(endColor),
      mStartSize(startSize),
      mEndSize(endSize) {}

void RangeForger::readFromString(const std::string& text, const char* format, const char* className) {
  float v[kValues];
  const int read =
      std::sscanf(text.c_str(), format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                  &v[11]);
  const int finite = graphics::finitePrefix(v, read);
  if (finite > 0) mStart = v[0];
  if (finite > 1) mEnd = v[1];
  // Eleven good values still set the start size here, while the colours and the end size stay as
  // they were.
  if (finite > kStartSize) mStartSize = v[kStartSize];
  if (finite < kValues) {
    ErrorLog::printError("%s::buildFromString(%s): Invalid string specified, only read %d arguments, expecting 12.\n",
                         className, text.c_str(), finite < 0 ? 0 : finite);
    return;
  }
  setColor(mStartColor, &v[2]);
  setColor(mEndColor, &v[6]);
  mEndSize = v[kEndSize];
}

void RangeForger::blend(Particle& particle, float f) const {
  particle.color = mix(mStartColor, mEndColor, f);
  // Start size 8, end size 4 and f = 0.25 give 2 + 3 = 5.
  particle.size = mStartSize * f + mEndSize * (1.0f - f);
}
