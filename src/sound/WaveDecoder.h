#ifndef QV_SOUND_WAVEDECODER_H
#define QV_SOUND_WAVEDECODER_H

#include <cstddef>
#include <cstdint>

// Reads the image of a sound file held in memory: RIFF WAVE with PCM
// samples, 8-bit unsigned or 16-bit signed little-endian, mono or stereo, at
// any rate. Every size in the image is checked against the bytes given;
// anything else is refused.
class WaveDecoder {
public:
  struct Samples {
    int channels = 0;
    int bitsPerSample = 0;
    int32_t sampleRate = 0;
    const unsigned char* data = nullptr;  // inside the image given to decode
    uint32_t size = 0;                    // bytes, a whole number of frames
  };

  // True with the sample block found; false for anything not understood.
  static bool decode(const unsigned char* image, size_t size, Samples& samples);
};

#endif
