/*
 * Gates a fountain with a repeating timer: the phase advances by each time step, and the inherited
 * emission runs only during the first part of the period.
 */
#include "graphics/particles/PulseFountainGenerator.h"

#include "graphics/particles/ParticleStrings.h"
#include "util/ErrorLog.h"

#include <cmath>
#include <cstdio>

namespace {

// The leading blank keeps the search from matching inside the word PulseFountainGenerator.
const char kFountainWord[] = " FountainGenerator";

void refuse(const std::string& text) {
  ErrorLog::printError("PulseFountainGenerator::buildFromString(%s): Malformatted string received!\n", text.c_str());
}

}  // namespace

void PulseFountainGenerator::buildFromString(const std::string& text) {
  const size_t blank = text.find(kFountainWord);
  if (blank == std::string::npos) {
    refuse(text);
    return;
  }
  const std::string head = text.substr(0, blank);
  float times[2];
  const int read = std::sscanf(head.c_str(), "PulseFountainGenerator %f %f", &times[0], &times[1]);
  const int finite = graphics::finitePrefix(times, read);
  // The on time takes effect even if the off time then turns out to be unreadable.
  if (finite >= 1) mOnTime = times[0];
  if (finite < 2) {
    refuse(text);
    return;
  }
  mOffTime = times[1];
  FountainGenerator::buildFromString(text.substr(blank + 1));
}

void PulseFountainGenerator::generate(ParticleSystem& system, float dt) {
  const float period = mOnTime + mOffTime;
  // With 1 on and 2 off, phase 2.75 plus 0.5 wraps to 0.25 and sprays again. A zero period would
  // make fmod return NaN.
  mPhase = period == 0.0f ? 0.0f : std::fmod(mPhase + dt, period);
  if (mPhase <= mOnTime) FountainGenerator::generate(system, dt);
}
