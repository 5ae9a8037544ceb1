// The game's own sound effects and sound event map, as the build made them
// in the game folder.
#include "SoundTestSupport.h"

#include "SoundDescription.h"
#include "Synthesizer.h"
#include "WaveWriter.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "sound/SoundFX.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Collects the .sfx files only. Directory iteration has no set order, so the paths are sorted to
// make the failures of a run appear in the same order everywhere.
std::vector<fs::path> descriptions() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(qvtest::sourceDir() + "/data/sounds/effects")) {
    if (entry.path().extension() == ".sfx") found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Takes sample indices [from, to), not frames, so it suits mono files. The range must not be
// empty, or the division is 0/0 and gives NaN.
double rms(const soundtest::WaveFile& wave, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double(wave.samples[i]) * wave.samples[i];
  return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST(ShippedSounds, EveryDescriptionMakesAWholeAudibleMonoSound) {
  const std::vector<fs::path> all = descriptions();
  // Without a minimum count, an empty folder would let the loop below pass without checking
  // anything.
  ASSERT_GE(all.size(), 17u);
  for (const fs::path& description : all) {
    const std::string name = description.stem().string();
    SCOPED_TRACE(name);
    SoundDescription sound;
    std::string error;
    ASSERT_TRUE(sound.parse(qvtest::readFile(description.string()), error)) << error;
    const std::string path = qvtest::gameDir() + "/sounds/" + name + ".wav";
    const std::string bytes = qvtest::readFile(path);
    // The game folder holds exactly what the description makes, every time.
    EXPECT_EQ(bytes, WaveWriter::encode(Synthesizer::render(sound), 1, Synthesizer::kRate));

    soundtest::WaveFile wave;
    ASSERT_TRUE(soundtest::readWave(path, wave));
    EXPECT_EQ(wave.rate, 22050);
    EXPECT_EQ(wave.channels, 1);
    const size_t n = wave.samples.size();
    // The length is asserted before the checks below because n - 40 would wrap round for a shorter
    // file, and samples[0] needs at least one sample.
    ASSERT_GT(n, 200u);
    const int top = soundtest::peak(wave, 0);
    // The integer division gives 6553, so the loudest sample must reach about a fifth of full
    // scale.
    EXPECT_GT(top, 32767 / 5) << "too quiet";
    EXPECT_LT(top, 32767) << "clipped";
    if (sound.loop) {
      // A loop joins up: going from its end back to its start jumps no
      // further than any step inside it.
      int steepest = 0;
      for (size_t i = 1; i < n; ++i) steepest = std::max(steepest, std::abs(wave.samples[i] - wave.samples[i - 1]));
      // The tenth on top is slack: with a steepest inner step of 1000, the jump at the seam may be
      // up to 1100.
      EXPECT_LE(std::abs(int{wave.samples[n - 1]} - int{wave.samples[0]}), steepest * 1.1);
    } else {
      // A single play fades out instead of stopping with a click.
      EXPECT_LT(rms(wave, n - 40, n), 32767 * 0.02);
    }
  }
}

TEST(ShippedSounds, TheRadarPingRingsAtItsPitch) {
  soundtest::WaveFile wave;
  ASSERT_TRUE(soundtest::readWave(qvtest::gameDir() + "/sounds/radar_ping.wav", wave));
  // The window is 7500 frames, about a third of a second at 22050 Hz. The 2 percent tolerance
  // accepts 1293.6 to 1346.4 Hz.
  EXPECT_NEAR(soundtest::toneFrequency(wave, 500, 8000), 1320.0, 1320.0 * 0.02);
}

TEST(ShippedSounds, DescriptionErrorsNameTheirLine) {
  // Lines are counted from 1 and section headers count too. The last two errors concern the
  // description as a whole, so they carry no line number.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"length = 1\n[voice]\nwave = organ\n", "line 3: unknown wave 'organ'"},
      {"length = 1\n[voice]\nlevel = loud\n", "line 3: not a number: 'loud'"},
      {"length = 1\ncolour = red\n[voice]\n", "line 2: unknown key 'colour'"},
      {"length = 1\n[voice]\nvibrato = 5\n", "line 3: expected 2 number(s)"},
      {"length = 1\n", "no [voice]"},
      {"[voice]\n", "the length must be above 0"},
  };
  for (const auto& c : cases) {
    SoundDescription sound;
    std::string error;
    EXPECT_FALSE(sound.parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ShippedSounds, TheShippedMapReadsWithoutAnError) {
  // The driver must be chosen before the OpenALScope below initialises the library. The scope in
  // turn must stand before SoundFX is built, because SoundFX loads its sounds through the current
  // back end.
  soundtest::useNullDriver();
  soundtest::setDataDirectory(qvtest::gameDir());
  ASSERT_TRUE(AssetTree::getInstance()->insert("sounds/shipped-sounds.map",
                                               new FilesystemFile(qvtest::gameDir() + "/sounds/sounds.map")));
  soundtest::OpenALScope sound;
  qvtest::LogCapture log("e");
  SoundFX fx("sounds/shipped-sounds.map");
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(fx.getEventMap().size(), 11u);
  for (const auto& entry : fx.getEventMap()) {
    // The soundID of a STOP entry belongs to a sound that another event starts, so only the other
    // entries are played.
    if (entry.second.command != SoundFX::STOP) {
      EXPECT_TRUE(sound->playSound(entry.second.soundID));
    }
  }
}
