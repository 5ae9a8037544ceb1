#ifndef QV_TOOLS_SOUNDGEN_WAVEWRITER_H
#define QV_TOOLS_SOUNDGEN_WAVEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Writes 16-bit PCM samples as a RIFF WAVE file: to a temporary file beside
// the target, renamed into place once it is whole.
class WaveWriter {
public:
  static std::string encode(const std::vector<int16_t>& samples, int channels, int rate);
  static bool write(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate);
};

#endif
