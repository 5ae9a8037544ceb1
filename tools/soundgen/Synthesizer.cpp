/*
 * Turns a sound description into mono samples. render adds the voices in order into one buffer of
 * doubles through addVoice, then clips and converts the sum. The noise state passes from voice to
 * voice, so the order and length of noise voices decide what later ones sound like.
 */
#include "Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A whole number of cycles in the given length, so that a loop joins up.
double wholeCycles(double frequency, double length) {
  // A rate of 0 or below stays as it is, so an unused vibrato or tremolo stays off. Otherwise at
  // least one cycle is kept: 1 Hz over 0.25 s rounds to 0 cycles, is raised to 1 and becomes 4 Hz.
  if (frequency <= 0.0) return frequency;
  return std::max(1.0, std::round(frequency * length)) / length;
}

double noise(uint32_t& state) {
  // The low 8 bits are dropped below because they repeat soonest in a generator of this kind.
  state = state * 1664525u + 1013904223u;
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

double waveform(SoundDescription::Wave wave, double phase, uint32_t& noiseState) {
  switch (wave) {
    case SoundDescription::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case SoundDescription::Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case SoundDescription::Wave::Saw:
      return 2.0 * phase - 1.0;
    case SoundDescription::Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case SoundDescription::Wave::Noise:
      return noise(noiseState);
  }
  return 0.0;
}

double envelope(const SoundDescription::Voice& v, double t, double duration) {
  double level = v.sustain;
  if (t < v.attack) {
    level = t / v.attack;
  } else if (t < v.attack + v.decay) {
    level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
  }
  const double left = duration - t;
  // The release multiplies the level reached so far, so it can overlap the attack or decay without
  // a jump.
  if (v.release > 0.0 && left < v.release) level *= std::max(0.0, left / v.release);
  return level;
}

}  // namespace

std::vector<int16_t> Synthesizer::render(const SoundDescription& description) {
  const size_t total = static_cast<size_t>(std::lround(description.length * kRate));
  std::vector<double> mix(total, 0.0);
  uint32_t noiseState = description.seed;
  for (const SoundDescription::Voice& voice : description.voices) addVoice(description, voice, mix, noiseState);
  std::vector<int16_t> samples(total);
  for (size_t i = 0; i < total; ++i) {
    // Levels are not rescaled: two voices peaking together at 0.8 and 0.5 make 1.3, which is cut
    // to 1. Without the clamp such a sum would not fit 16 bits.
    const double clipped = std::clamp(mix[i], -1.0, 1.0);
    samples[i] = static_cast<int16_t>(std::lround(clipped * 32767.0));
  }
  return samples;
}

void Synthesizer::addVoice(const SoundDescription& description, const SoundDescription::Voice& given,
                           std::vector<double>& mix, uint32_t& noiseState) {
  // A copy, since a loop overrides several fields and the description is const.
  SoundDescription::Voice v = given;
  const double length = description.length;
  if (description.loop) {
    // A loop plays whole cycles of everything and has no envelope.
    v.start = 0.0;
    v.duration = length;
    v.frequency = wholeCycles(v.frequency, length);
    // A sweep would end on another pitch than it began with and break the join.
    v.sweep = -1.0;
    v.vibratoRate = wholeCycles(v.vibratoRate, length);
    v.tremoloRate = wholeCycles(v.tremoloRate, length);
    v.attack = v.decay = v.release = 0.0;
    v.sustain = 1.0;
  }
  const double duration = v.duration < 0.0 ? length - v.start : v.duration;
  const size_t first = static_cast<size_t>(std::lround(v.start * kRate));
  const size_t count = static_cast<size_t>(std::lround(duration * kRate));
  const double endFrequency = v.sweep < 0.0 ? v.frequency : v.sweep;
  const double endCutoff = v.lowpassEnd < 0.0 ? v.lowpass : v.lowpassEnd;
  double phase = 0.0;
  double filtered = 0.0;
  // A voice that runs past the end of the sound is cut off there.
  for (size_t n = 0; n < count && first + n < mix.size(); ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double along = duration > 0.0 ? t / duration : 0.0;
    // The sweep is linear in Hz: from 440 to 220 it is at 330 half-way.
    double frequency = v.frequency + (endFrequency - v.frequency) * along;
    frequency *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
    double x = waveform(v.wave, phase, noiseState);
    // The phase is summed step by step, so a changing frequency bends the wave without breaks.
    phase += frequency / kRate;
    phase -= std::floor(phase);
    const double cutoff = v.lowpass + (endCutoff - v.lowpass) * along;
    // The cut-off can move during the voice, so both this test and alpha are worked out for each
    // sample; at 0 the wave passes unfiltered.
    if (cutoff > 0.0) {
      const double alpha = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
      filtered += alpha * (x - filtered);
      x = filtered;
    }
    // Starts at full level and dips to 1 - depth half-way through each cycle: a depth of 0.3 goes
    // down to 0.7.
    const double tremolo = 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloRate * t));
    mix[first + n] += x * v.level * tremolo * envelope(v, t, duration);
  }
}
