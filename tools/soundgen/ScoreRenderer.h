#ifndef QV_TOOLS_SOUNDGEN_SCORERENDERER_H
#define QV_TOOLS_SOUNDGEN_SCORERENDERER_H

#include "MusicScore.h"

#include <cstdint>
#include <vector>

// Renders a score to interleaved stereo 16-bit samples at 22050 Hz, scaled
// so that its loudest sample is at kPeak. The same score gives the same
// samples every time.
class ScoreRenderer {
public:
  static constexpr int kRate = 22050;
  static constexpr int kChannels = 2;
  static constexpr double kPeak = 0.89;

  static std::vector<int16_t> render(const MusicScore& score);

private:
  static void addNote(const MusicScore::Voice& voice, double start, double seconds,
                      double frequency, std::vector<double>& left, std::vector<double>& right, uint32_t& noiseState);
};

#endif
