// What the back end plays, read back from OpenAL Soft's wave driver. The
// library reads its configuration once per process, so each playback runs
// in a child of its own; the file is whole once the child shut the back end
// down.
#include "SoundTestSupport.h"

#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

struct Segment {
  size_t from;
  size_t to;
};

// The runs of sound in the file, split at silences of at least 50 ms.
std::vector<Segment> segments(const soundtest::WaveFile& wave) {
  std::vector<Segment> found;
  const size_t frames = wave.samples.size() / wave.channels;
  const size_t gap = static_cast<size_t>(wave.rate) / 20;
  size_t lastLoud = 0;
  bool inside = false;
  for (size_t f = 0; f < frames; ++f) {
    bool loud = false;
    for (int c = 0; c < wave.channels; ++c) loud = loud || std::abs(int{wave.samples[f * wave.channels + c]}) > 40;
    if (loud) {
      if (!inside || f - lastLoud > gap) found.push_back({f, f + 1});
      inside = true;
      lastLoud = f;
      found.back().to = f + 1;
    }
  }
  return found;
}

// Plays a sound and waits for its end, and a short silence after it.
int playThrough(OpenAL& sound, int id) {
  if (!sound.playSound(id)) return 20;
  if (!soundtest::waitUntilSilent(sound, id, 3.0)) return 21;
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  return 0;
}

}  // namespace

TEST(OpenALWave, VolumeMasterGainAndPanningShapeTheOutput) {
  const std::string out = qvtest::makeTempDir("qvwave") + "/out.wav";
  // Sound file names are lower-cased: the file lies under the preferences directory.
  soundtest::writeTone(std::string(vesk_getprefsdir()) + "/tone.wav", 0.25);
  const std::string tone = "tone.wav";
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    soundtest::useWaveDriver(out);
    soundtest::OpenALScope scope;
    OpenAL& sound = scope.backEnd();
    const int id = sound.loadSound(tone.c_str());
    if (id == 0) return 10;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SoundProperties p = sound.getProperties(id);
    if (int r = playThrough(sound, id)) return r;  // 1: full volume
    p.setVolume(0.25f);
    sound.setProperties(id, p);
    if (int r = playThrough(sound, id)) return r;  // 2: a quarter
    p.setVolume(1.0f);
    sound.setProperties(id, p);
    OpenAL::setMasterGain(0.5f);
    if (OpenAL::getMasterGain() != 0.5f) return 11;
    if (int r = playThrough(sound, id)) return r;  // 3: half through the listener
    OpenAL::setMasterGain(1.0f);
    p.setPanning(0.5f);
    sound.setProperties(id, p);
    if (int r = playThrough(sound, id)) return r;  // 4: to the right
    return 0;
  });
  ASSERT_TRUE(child.exited) << child.err;
  ASSERT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out, "Panning for 2D sound set to 0.500000\n");

  soundtest::WaveFile wave;
  ASSERT_TRUE(soundtest::readWave(out, wave));
  EXPECT_EQ(wave.rate, 22050);
  ASSERT_EQ(wave.channels, 2);
  const std::vector<Segment> parts = segments(wave);
  ASSERT_EQ(parts.size(), 4u);
  auto level = [&](int i, int channel) { return double(soundtest::peak(wave, channel, parts[i].from, parts[i].to)); };
  const double full = level(0, 0);
  ASSERT_GT(full, 5000.0);
  EXPECT_NEAR(level(0, 1), full, full * 0.05);  // centred
  EXPECT_NEAR(level(1, 0) / full, 0.25, 0.025);
  EXPECT_NEAR(level(2, 0) / full, 0.5, 0.05);
  EXPECT_GT(level(3, 1), level(3, 0) * 1.2);  // louder right than left
}

TEST(OpenALWave, PositionsAreInWorldAxesAroundTheListener) {
  const std::string out = qvtest::makeTempDir("qvwave") + "/out.wav";
  // Sound file names are lower-cased: the file lies under the preferences directory.
  soundtest::writeTone(std::string(vesk_getprefsdir()) + "/tone.wav", 0.25);
  const std::string tone = "tone.wav";
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    soundtest::useWaveDriver(out);
    soundtest::OpenALScope scope;
    OpenAL& sound = scope.backEnd();
    sound.updateListener(math::Position());  // at the origin, facing +X, +Z up
    const int id = sound.loadSound(tone.c_str());
    if (id == 0) return 10;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!sound.attachSoundToPoint(id, math::Point(0, 5, 0))) return 11;
    if (int r = playThrough(sound, id)) return r;
    if (!sound.attachSoundToPoint(id, math::Point(0, -5, 0))) return 12;
    if (int r = playThrough(sound, id)) return r;
    // The listener turned to face +Y: the sound at -Y is now behind it,
    // on neither side.
    sound.updateListener(math::Position(math::Point(), math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
    if (!sound.attachSoundToPoint(id, math::Point(5, 0, 0))) return 13;
    if (int r = playThrough(sound, id)) return r;
    return 0;
  });
  ASSERT_TRUE(child.exited) << child.err;
  ASSERT_EQ(child.status, 0) << child.err;
  soundtest::WaveFile wave;
  ASSERT_TRUE(soundtest::readWave(out, wave));
  const std::vector<Segment> parts = segments(wave);
  ASSERT_EQ(parts.size(), 3u);
  auto level = [&](int i, int channel) { return double(soundtest::peak(wave, channel, parts[i].from, parts[i].to)); };
  EXPECT_GT(level(0, 0), level(0, 1) * 1.2) << "(0, 5, 0) is to the left";
  EXPECT_GT(level(1, 1), level(1, 0) * 1.2) << "(0, -5, 0) is to the right";
  EXPECT_GT(level(2, 1), level(2, 0) * 1.2) << "facing +Y, +X is to the right";
}
