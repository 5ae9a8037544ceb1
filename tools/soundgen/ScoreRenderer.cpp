/*
 * Turns a parsed score into stereo samples by adding every note into two buffers of doubles and
 * scaling the sum once at the end. render repeats each voice's pattern until the piece is full and
 * hands each frequency of a note to addNote, which adds it to both sides. One noise state runs
 * through the voices in turn, so changing a noise voice alters the noise of those after it.
 */
#include "ScoreRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Steps the state, which wraps at 32 bits, and maps its upper 24 bits to a value from -1 to just
// under 1.
double noise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

double waveform(MusicScore::Wave wave, double phase, uint32_t& noiseState) {
  switch (wave) {
    case MusicScore::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case MusicScore::Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case MusicScore::Wave::Saw:
      return 2.0 * phase - 1.0;
    case MusicScore::Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case MusicScore::Wave::Noise:
      return noise(noiseState);
  }
  return 0.0;
}

// Attack, decay to the sustain level, and a release that ends with the note.
double envelope(const MusicScore::Voice& v, double t, double seconds) {
  double level = v.sustain;
  // With a zero attack or decay its test can't hold, so neither division is by zero.
  if (t < v.attack) {
    level = t / v.attack;
  } else if (t < v.attack + v.decay) {
    level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
  }
  // A note shorter than its release fades over its whole length instead of starting part-way down
  // the fade.
  const double release = std::min(v.release, seconds);
  const double left = seconds - t;
  if (release > 0.0 && left < release) level *= std::max(0.0, left / release);
  return level;
}

}  // namespace

std::vector<int16_t> ScoreRenderer::render(const MusicScore& score) {
  const double length = score.length();
  const size_t frames = static_cast<size_t>(std::lround(length * kRate));
  std::vector<double> left(frames, 0.0);
  std::vector<double> right(frames, 0.0);
  uint32_t noiseState = score.seed;
  const double secondsPerBeat = 60.0 / score.tempo;
  for (const MusicScore::Voice& voice : score.voices) {
    // At tempo 120 an 8-beat pattern takes 4 s, so a 10 s piece has passes at 0, 4 and 8. The
    // pattern must be longer than 0 beats for pass to move on.
    for (double pass = 0.0; pass < length; pass += voice.patternBeats * secondsPerBeat) {
      for (const MusicScore::Note& note : voice.notes) {
        const double start = pass + note.beat * secondsPerBeat;
        // Stopping here relies on the notes being in order of beat.
        if (start >= length) break;
        // A note cut by the end of the piece still fades out.
        const double seconds = std::min(note.beats * secondsPerBeat * voice.gate, length - start);
        for (double frequency : note.frequencies) {
          addNote(voice, start, seconds, frequency, left, right, noiseState);
        }
      }
    }
  }
  double loudest = 0.0;
  for (size_t i = 0; i < frames; ++i) loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
  // A silent piece keeps a scale of 0, which avoids dividing by zero.
  const double scale = loudest > 0.0 ? kPeak / loudest : 0.0;
  std::vector<int16_t> samples(frames * kChannels);
  for (size_t i = 0; i < frames; ++i) {
    samples[2 * i] = static_cast<int16_t>(std::lround(left[i] * scale * 32767.0));
    samples[2 * i + 1] = static_cast<int16_t>(std::lround(right[i] * scale * 32767.0));
  }
  return samples;
}

void ScoreRenderer::addNote(const MusicScore::Voice& v, double start, double seconds,
                            double frequency, std::vector<double>& left, std::vector<double>& right,
                            uint32_t& noiseState) {
  const double pan = std::clamp(v.pan, -1.0, 1.0);
  // The squares of the gains add up to 1, so the power is the same at any pan; the centre gives
  // each side about 0.707.
  const double leftGain = std::sqrt((1.0 - pan) / 2.0);
  const double rightGain = std::sqrt((1.0 + pan) / 2.0);
  const size_t first = static_cast<size_t>(std::lround(start * kRate));
  const size_t count = static_cast<size_t>(std::lround(seconds * kRate));
  // An alpha of 1 makes the filter follow its input exactly, which is how no low-pass is done.
  const double alpha = v.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / kRate) : 1.0;
  double phase = 0.0;
  double filtered = 0.0;
  // start and seconds are rounded apart, so their sum can pass the buffer's end by a frame.
  for (size_t n = 0; n < count && first + n < left.size(); ++n) {
    const double t = static_cast<double>(n) / kRate;
    double f = frequency * (1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t));
    // With a drop of 0.4 over 0.1 s the factor is about 0.63 at 0.05 s and stays at 0.4 from 0.1 s
    // on.
    if (v.dropTime > 0.0) f *= std::pow(v.dropRatio, std::min(t, v.dropTime) / v.dropTime);
    double x = waveform(v.wave, phase, noiseState);
    // Adding up steps keeps the wave unbroken while the pitch moves; the next line wraps the phase
    // to one cycle, the range waveform works in.
    phase += f / kRate;
    phase -= std::floor(phase);
    filtered += alpha * (x - filtered);
    const double value = filtered * v.level * envelope(v, t, seconds);
    left[first + n] += value * leftGain;
    right[first + n] += value * rightGain;
  }
}
