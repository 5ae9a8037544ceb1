/*
 * Exercises streamed music through the static OpenAL functions that start and end a piece and set
 * its gain, watching the loaded state through the back end object. The fixture selects the null
 * driver and a data directory with a freshly encoded tone, and both must be in place before a test
 * opens its OpenALScope. The last test does without the fixture: it plays through the wave driver
 * in a child process and then measures the written file in the parent.
 */
#include "SoundTestSupport.h"

#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Appends the low byte first, the order of 16-bit samples in a WAV file: 0x1234 becomes 34, then
// 12.
void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

// A data directory holding music/tone.mp3: one second of a 440 Hz stereo
// tone, encoded by lame.
std::string makeMusicFolder() {
  const std::string data = qvtest::makeTempDir("qvmusic");
  std::string samples;
  // 22050 frames at 22050 Hz make one second. The peak of 16000 is about half of full scale, and
  // each value is written twice, once per channel.
  for (int n = 0; n < 22050; ++n) {
    const int v = static_cast<int>(std::lround(16000.0 * std::sin(2.0 * M_PI * 440.0 * n / 22050.0)));
    put16(samples, v);
    put16(samples, v);
  }
  soundtest::WaveSpec spec;
  spec.channels = 2;
  spec.data = samples;
  const std::string wav = data + "/tone.wav";
  EXPECT_TRUE(qvtest::writeFile(wav, soundtest::waveImage(spec)));
  EXPECT_EQ(0, mkdir((data + "/music").c_str(), 0700));
  const std::string mp3 = data + "/music/tone.mp3";
  const qvtest::ChildResult lame = qvtest::runInChild([&] {
    execlp("lame", "lame", "--quiet", "-b", "96", wav.c_str(), mp3.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp could not start lame; the nonzero status then fails the check
    // below.
    return 127;
  });
  EXPECT_TRUE(lame.exited && lame.status == 0) << lame.err;
  return data;
}

class MusicStream : public testing::Test {
protected:
  void SetUp() override {
    soundtest::useNullDriver();
    soundtest::setDataDirectory(makeMusicFolder());
  }
};

}  // namespace

TEST_F(MusicStream, MissingFileIsReportedAndLeavesNoStream) {
  soundtest::OpenALScope sound;
  qvtest::LogCapture log("e");
  EXPECT_FALSE(OpenAL::startMusic("music/absent.mp3", true));
  EXPECT_FALSE(sound->isMusicLoaded());
  // An assertion rather than an expectation, because the lines below index the first entry.
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string prefix =
      std::string("OpenAL::playMusic(") + soundtest::dataDirectory() + "/music/absent.mp3): ";
  EXPECT_EQ(log.lines()[0].rfind(prefix, 0), 0u) << log.text();
  // The reason after the prefix may vary, so the test only asks that some text follows it.
  EXPECT_GT(log.lines()[0].size(), prefix.size());
  // Ending music when none is loaded still counts as success.
  EXPECT_TRUE(OpenAL::endMusic());
}

TEST_F(MusicStream, PlaysUntilStoppedAndOutlivesAReset) {
  soundtest::OpenALScope sound;
  ASSERT_TRUE(OpenAL::startMusic("music/tone.mp3", true));
  EXPECT_TRUE(sound->isMusicLoaded());
  OpenAL::setMusicGain(0.5f);
  EXPECT_EQ(OpenAL::getMusicGain(), 0.5f);
  sound->resetSoundSystem();
  // A reset leaves the stream loaded and its gain at 0.5.
  EXPECT_TRUE(sound->isMusicLoaded());
  EXPECT_EQ(OpenAL::getMusicGain(), 0.5f);
  // A new piece ends the old one first.
  ASSERT_TRUE(OpenAL::startMusic("music/tone.mp3", false));
  // The gain belongs to the piece: the 0.5 set for the first one does not carry over.
  EXPECT_EQ(OpenAL::getMusicGain(), 1.0f);
  EXPECT_TRUE(OpenAL::endMusic());
  EXPECT_FALSE(sound->isMusicLoaded());
  EXPECT_EQ(OpenAL::getMusicGain(), 1.0f);
}

TEST_F(MusicStream, StartingAndStoppingWhilePlayingEndsCleanly) {
  soundtest::OpenALScope sound;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(OpenAL::startMusic("music/tone.mp3", true)) << i;
    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Even passes stop the stream, odd ones leave it for the next start to replace. Pass 49 is
    // odd, so a stream is still loaded when init follows.
    if (i % 2 == 0) {
      ASSERT_TRUE(OpenAL::endMusic()) << i;
    }
  }
  // Shutdown and a second init end a stream that still plays.
  EXPECT_TRUE(sound->init(16, 22050));
  EXPECT_FALSE(sound->isMusicLoaded());
  ASSERT_TRUE(OpenAL::startMusic("music/tone.mp3", true));
  sound->shutdown();
  EXPECT_FALSE(sound->isMusicLoaded());
}

TEST(MusicStreamWave, TheToneComesOutAtItsPitch) {
  const std::string data = makeMusicFolder();
  const std::string out = qvtest::makeTempDir("qvwave") + "/out.wav";
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    soundtest::setDataDirectory(data);
    soundtest::useWaveDriver(out);
    soundtest::OpenALScope sound;
    if (!OpenAL::startMusic("music/tone.mp3", false)) return 10;
    // Longer than the one-second tone, to leave room for the start of playback. The scope is
    // destroyed as the lambda returns, before the parent reads the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    return 0;
  });
  ASSERT_TRUE(child.exited) << child.err;
  ASSERT_EQ(child.status, 0) << child.err;
  soundtest::WaveFile wave;
  ASSERT_TRUE(soundtest::readWave(out, wave));
  // Samples of the channels are interleaved, so a frame is one sample per channel.
  const size_t frames = wave.samples.size() / wave.channels;
  size_t first = 0;
  while (first < frames && std::abs(int{wave.samples[first * wave.channels]}) < 200) ++first;
  ASSERT_LT(first + 22050, frames) << "less than a second of music was played";
  // The middle of the second, away from the encoder's edges.
  const double hz = soundtest::toneFrequency(wave, first + 4000, first + 18000);
  EXPECT_NEAR(hz, 440.0, 440.0 * 0.02);
  EXPECT_GT(soundtest::peak(wave, 0, first + 4000, first + 18000), 4000);
}
