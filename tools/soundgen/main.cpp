// soundgen: makes the game's sound effects and music from their text
// descriptions.
//   soundgen DESCRIPTION OUTPUT.wav          a sound effect: mono 16-bit PCM
//   soundgen --score SCORE OUTPUT.wav        a piece of music: stereo 16-bit PCM
// Both are written at 22050 Hz.
#include "MusicScore.h"
#include "ScoreRenderer.h"
#include "SoundDescription.h"
#include "Synthesizer.h"
#include "WaveWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

bool readText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "soundgen: can't read %s\n", path);
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return true;
}

int write(const char* path, const std::vector<int16_t>& samples, int channels, int rate) {
  if (!WaveWriter::write(path, samples, channels, rate)) {
    std::fprintf(stderr, "soundgen: can't write %s\n", path);
    return 1;
  }
  return 0;
}

int makeEffect(const char* input, const char* output) {
  std::string text;
  if (!readText(input, text)) return 1;
  SoundDescription description;
  std::string error;
  if (!description.parse(text, error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", input, error.c_str());
    return 1;
  }
  return write(output, Synthesizer::render(description), 1, Synthesizer::kRate);
}

int makeMusic(const char* input, const char* output) {
  std::string text;
  if (!readText(input, text)) return 1;
  MusicScore score;
  std::string error;
  if (!score.parse(text, error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", input, error.c_str());
    return 1;
  }
  return write(output, ScoreRenderer::render(score), ScoreRenderer::kChannels, ScoreRenderer::kRate);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--score") == 0) return makeMusic(argv[2], argv[3]);
  if (argc == 3) return makeEffect(argv[1], argv[2]);
  std::fprintf(stderr, "usage: soundgen DESCRIPTION OUTPUT.wav\n       soundgen --score SCORE OUTPUT.wav\n");
  return 2;
}
