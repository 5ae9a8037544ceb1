#include "sound/MpegAudioCheck.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr size_t kId3HeaderBytes = 10;
constexpr size_t kId3FooterBytes = 10;
constexpr unsigned char kId3FooterFlag = 0x10;
constexpr unsigned char kVersionBit = 0x08;  // in the second header byte: MPEG-1

// Kilobits per second by [MPEG-1 or not][layer - 1][bitrate index]; index 0
// ("free") and 15 (forbidden) are no rate.
constexpr int kKilobits[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
constexpr int32_t kMpeg1Rates[3] = {44100, 48000, 32000};

// The size of an ID3v2 tag at the start, 0 when there is none; a tag whose
// size bytes are not "sync-safe" is no tag.
size_t id3TagSize(const unsigned char* image, size_t size) {
  if (size < kId3HeaderBytes || image[0] != 'I' || image[1] != 'D' || image[2] != '3') return 0;
  size_t body = 0;
  for (int i = 6; i < 10; ++i) {
    if (image[i] & 0x80) return 0;
    body = (body << 7) | image[i];
  }
  return kId3HeaderBytes + body + ((image[5] & kId3FooterFlag) ? kId3FooterBytes : 0);
}

// The ID3v1 tag players' files carry after their last frame: exactly the
// file's last 128 bytes. The decoder reads on past the last frame, so other
// bytes there would be read as frames.
constexpr size_t kId3v1Bytes = 128;

bool isId3v1Tag(const unsigned char* bytes, size_t size) {
  return size == kId3v1Bytes && std::memcmp(bytes, "TAG", 3) == 0;
}

}  // namespace

size_t MpegAudioCheck::frameLength(const unsigned char* header, Frame* frame) {
  // Eleven sync bits, then the version: MPEG-1 (3) or MPEG-2 (2) only, as the
  // decoder knows no MPEG-2.5.
  if (header[0] != 0xff || (header[1] & 0xf0) != 0xf0) return 0;
  const bool mpeg1 = (header[1] & kVersionBit) != 0;
  const int layerBits = (header[1] >> 1) & 0x03;
  const int bitrateIndex = header[2] >> 4;
  const int rateIndex = (header[2] >> 2) & 0x03;
  const int padding = (header[2] >> 1) & 0x01;
  if (layerBits == 0 || rateIndex == 3) return 0;
  const int layer = 4 - layerBits;
  const int32_t bitrate = kKilobits[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
  if (bitrate == 0) return 0;
  const int32_t rate = mpeg1 ? kMpeg1Rates[rateIndex] : kMpeg1Rates[rateIndex] / 2;
  size_t length = 0;
  if (layer == 1) {
    length = static_cast<size_t>((12 * bitrate / rate + padding) * 4);
  } else if (layer == 3 && !mpeg1) {
    length = static_cast<size_t>(72 * bitrate / rate + padding);
  } else {
    length = static_cast<size_t>(144 * bitrate / rate + padding);
  }
  if (length < kHeaderBytes) return 0;
  if (frame != nullptr) {
    frame->length = length;
    frame->layer = layer;
    frame->bitrate = bitrate;
    frame->sampleRate = rate;
  }
  return length;
}

bool MpegAudioCheck::findFirstFrame(const unsigned char* image, size_t size, size_t fileSize, Frame& frame) {
  if (image == nullptr || size > fileSize) return false;
  const size_t start = id3TagSize(image, size);
  if (start > size || size - start < kHeaderBytes) return false;
  Frame found;
  const size_t length = frameLength(image + start, &found);
  if (length == 0 || length > fileSize - start) return false;
  found.offset = start;
  frame = found;
  return true;
}

bool MpegAudioCheck::check(const unsigned char* image, size_t size, std::string& reason) {
  Frame first;
  if (!findFirstFrame(image, size, first)) {
    reason = "holds no whole MPEG audio frame at its start";
    return false;
  }
  size_t offset = first.offset + first.length;
  while (size - offset >= kHeaderBytes) {
    const unsigned char* header = image + offset;
    Frame next;
    const size_t length = frameLength(header, &next);
    if (length == 0 || next.layer != first.layer || next.sampleRate != first.sampleRate ||
        (header[1] & kVersionBit) != (image[first.offset + 1] & kVersionBit)) {
      if (isId3v1Tag(header, size - offset)) return true;
      reason = "has its frames break off at byte " + std::to_string(offset);
      return false;
    }
    // A last frame cut short is read no further than the file goes.
    if (length > size - offset) return true;
    offset += length;
  }
  return true;
}

bool MpegAudioCheck::checkFile(const std::string& path, std::string& reason) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    reason = kCannotOpen;
    return false;
  }
  const std::streamoff end = in.tellg();
  if (end < 0 || static_cast<unsigned long long>(end) > kMaxFileBytes) {
    reason = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  in.seekg(0);
  std::vector<unsigned char> image(static_cast<size_t>(end));
  in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (static_cast<size_t>(in.gcount()) != image.size()) {
    reason = "cannot be read";
    return false;
  }
  return check(image.data(), image.size(), reason);
}
