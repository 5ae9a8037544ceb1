/*
 * Makes MP3 test tones by computing a stereo sine, writing it as a temporary WAV file and running
 * lame on it in a child process.
 */
#include "MusicTestSupport.h"

#include "SoundTestSupport.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <unistd.h>

#include <cmath>

namespace soundtest {

namespace {

void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

}  // namespace

bool writeToneMp3(const std::string& path, double seconds, double frequency) {
  std::string samples;
  // The cast drops a partial frame: 0.5 seconds gives 11025 frames.
  const int frames = static_cast<int>(seconds * 22050);
  for (int n = 0; n < frames; ++n) {
    const int v = static_cast<int>(std::lround(16000.0 * std::sin(2.0 * M_PI * frequency * n / 22050.0)));
    put16(samples, v);
    put16(samples, v);
  }
  WaveSpec spec;
  spec.channels = 2;
  spec.data = samples;
  // Lies beside the target, so tone.mp3 uses tone.mp3.wav, and is removed whether or not lame
  // succeeded.
  const std::string wav = path + ".wav";
  if (!qvtest::writeFile(wav, waveImage(spec))) return false;
  const qvtest::ChildResult lame = qvtest::runInChild([&] {
    execlp("lame", "lame", "--quiet", "-b", "64", wav.c_str(), path.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  unlink(wav.c_str());
  return lame.exited && lame.status == 0;
}

}  // namespace soundtest
