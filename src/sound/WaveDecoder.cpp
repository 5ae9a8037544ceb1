/*
 * Walks the chunks of a RIFF image from front to back and stops at the first data chunk, which
 * must follow a format chunk. Results gather in a local record and are copied out only on success,
 * so a refused image leaves the caller's record as it was. The samples are not copied: the image
 * must live as long as they are used.
 */
#include "sound/WaveDecoder.h"

#include <cstring>

namespace {

constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr uint32_t kFormatBlockSize = 16;
constexpr uint16_t kFormatPcm = 1;

uint32_t read32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool isTag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

bool WaveDecoder::decode(const unsigned char* image, size_t size, Samples& samples) {
  if (image == nullptr || size < kRiffHeader) return false;
  if (!isTag(image, "RIFF") || !isTag(image + 8, "WAVE")) return false;
  // The size field leaves out the tag and itself, 8 bytes: a field of 36 puts the end at 44. The
  // sum is 64 bits wide so that a huge field cannot wrap round.
  const uint64_t riffEnd = uint64_t{read32(image + 4)} + 8;
  if (riffEnd > size || riffEnd < kRiffHeader) return false;

  bool haveFormat = false;
  Samples found;
  uint64_t at = kRiffHeader;
  while (at + kChunkHeader <= riffEnd) {
    const unsigned char* chunk = image + at;
    const uint32_t chunkSize = read32(chunk + 4);
    const uint64_t body = at + kChunkHeader;
    if (body + chunkSize > riffEnd) return false;  // a chunk past the end
    if (isTag(chunk, "fmt ")) {
      if (chunkSize < kFormatBlockSize) return false;
      const unsigned char* f = image + body;
      const uint16_t tag = read16(f);
      const uint16_t channels = read16(f + 2);
      const uint32_t rate = read32(f + 4);
      const uint16_t blockAlign = read16(f + 12);
      const uint16_t bits = read16(f + 14);
      if (tag != kFormatPcm) return false;
      if (channels != 1 && channels != 2) return false;
      if (bits != 8 && bits != 16) return false;
      // The upper limit keeps the rate positive in the signed field it is stored in.
      if (rate == 0 || rate > 0x7fffffffu) return false;
      // For 16-bit stereo this must be 2 * 2 = 4 bytes.
      if (blockAlign != channels * (bits / 8)) return false;
      found.channels = channels;
      found.bitsPerSample = bits;
      found.sampleRate = static_cast<int32_t>(rate);
      haveFormat = true;
    } else if (isTag(chunk, "data")) {
      if (!haveFormat) return false;
      const uint32_t frame = static_cast<uint32_t>(found.channels * (found.bitsPerSample / 8));
      if (chunkSize == 0 || chunkSize % frame != 0) return false;
      found.data = image + body;
      found.size = chunkSize;
      samples = found;
      return true;
    }
    // A chunk of 5 bytes moves on by 6. Even an empty chunk advances past its header, so the loop
    // ends.
    at = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  return false;
}
