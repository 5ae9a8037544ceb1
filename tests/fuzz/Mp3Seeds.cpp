// mp3seeds FOLDER TRACK...: writes music files made from the game's own
// tracks into FOLDER: for each track its first frames whole (a short file
// that plays), its cuts to 4..208 bytes (the start of the first frame but
// not all of it, which the decoder once read past), and copies damaged the
// way a broken download or disk damages them (bytes changed, the file cut
// short, its start lost), from a fixed random sequence so every build
// writes the same files.

#include "sound/MpegAudioCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kShortestCut = 4;
constexpr size_t kLongestCut = 208;
constexpr int kFramesKept = 8;
constexpr int kDamagedCopies = 60;
constexpr size_t kLongestCopy = 16 * 1024;

bool write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "mp3seeds: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// The first frames of the track, whole.
Bytes firstFrames(const Bytes& track, int frames) {
  MpegAudioCheck::Frame frame;
  if (!MpegAudioCheck::findFirstFrame(track.data(), track.size(), frame)) return Bytes();
  size_t end = frame.offset;
  for (int i = 0; i < frames && track.size() - end >= 4; ++i) {
    const size_t length = MpegAudioCheck::frameLength(&track[end]);
    if (length == 0 || length > track.size() - end) break;
    end += length;
  }
  return Bytes(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(end));
}

Bytes damaged(const Bytes& track, std::mt19937& random) {
  Bytes copy(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(std::min(track.size(), kLongestCopy)));
  switch (random() % 3) {
    case 0:  // bytes changed
      for (unsigned n = 1 + random() % 24; n > 0; --n) copy[random() % copy.size()] = static_cast<unsigned char>(random());
      break;
    case 1:  // cut short
      copy.resize(kShortestCut + random() % (copy.size() - kShortestCut));
      break;
    default:  // its start lost
      copy.erase(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(random() % (copy.size() - kShortestCut)));
      break;
  }
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mp3seeds FOLDER TRACK...\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::mt19937 random(71);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const Bytes track((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bytes start = firstFrames(track, kFramesKept);
    if (start.empty()) {
      std::fprintf(stderr, "mp3seeds: %s does not start with a whole MPEG audio frame\n", argv[i]);
      return 1;
    }
    const std::string stem = std::filesystem::path(argv[i]).stem().string();
    if (!write(folder / (stem + ".start.mp3"), start)) return 1;
    for (size_t cut = kShortestCut; cut <= kLongestCut && cut < track.size(); ++cut) {
      if (!write(folder / (stem + ".cut" + std::to_string(cut) + ".mp3"), Bytes(track.begin(), track.begin() + cut)))
        return 1;
    }
    for (int n = 0; n < kDamagedCopies; ++n) {
      if (!write(folder / (stem + ".damaged" + std::to_string(n) + ".mp3"), damaged(track, random))) return 1;
    }
  }
  return 0;
}
