// soundgen: makes one of the game's sound effects from its text description.
//   soundgen DESCRIPTION OUTPUT.wav
// The output is mono 16-bit PCM at 22050 Hz.
#include "SoundDescription.h"
#include "Synthesizer.h"
#include "WaveWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen DESCRIPTION OUTPUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "soundgen: can't read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  SoundDescription description;
  std::string error;
  if (!description.parse(text.str(), error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WaveWriter::write(argv[2], Synthesizer::render(description), 1, Synthesizer::kRate)) {
    std::fprintf(stderr, "soundgen: can't write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
