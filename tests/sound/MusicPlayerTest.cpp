/*
 * Checks the players behind the music, using a null sound driver and short tone files in a
 * temporary directory. MP3Audio turns a track number into a file name and hands it to OpenAL,
 * which must be the active back end and must find the file. MixerVolume works on the music or
 * master gain and restores the old value when destroyed. A plain CDAudio without a drive and the
 * default process player are covered at the end.
 */
#include "MusicTestSupport.h"
#include "SoundTestSupport.h"

#include "sound/CDAudio.h"
#include "sound/MP3Audio.h"
#include "sound/MixerVolume.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace {

class MusicPlayer : public testing::Test {
protected:
  // Each test gets its own empty music folder, so a track exists only if the test writes it.
  void SetUp() override {
    soundtest::useNullDriver();
    mData = qvtest::makeTempDir("qvtracks");
    ASSERT_EQ(0, mkdir((mData + "/music").c_str(), 0700));
    soundtest::setDataDirectory(mData);
  }

  // The file name a failed track handed to the back end, read from the
  // back end's report; "" when nothing was reported.
  static std::string reportedName(const qvtest::LogCapture& log) {
    // The data directory and its slash are cut from the front of the report and the text ends
    // before the closing parenthesis, which leaves a name such as ./music/IceBell.mp3.
    const std::string prefix = "OpenAL::playMusic(" + soundtest::dataDirectory() + "/";
    for (const std::string& line : log.lines()) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size(), line.find("): ") - prefix.size());
    }
    return std::string();
  }

  qvtest::ConfigScope mConfig;
  std::string mData;
};

}  // namespace

TEST_F(MusicPlayer, TrackNumbersNameTheirFiles) {
  struct Case {
    const char* setting;  // "user/audio/mp3tracks", none for the game's own table
    int track;
    const char* handed;  // "" when nothing is asked of the back end
  };
  // Track numbers start at 1. Other numbers outside the table, above or below, fall back to the
  // last entry, while 0 asks for nothing. Names are split at semicolons and commas and empty ones
  // dropped, so "a.mp3;;b.mp3," has b.mp3 as track 2; blanks in a name stay. Separators alone
  // leave an empty table, which has no last entry to fall back on.
  const Case cases[] = {
      {nullptr, 1, "./music/IceBell.mp3"},
      {nullptr, 2, "./music/IceBell.mp3"},
      {nullptr, 3, "./music/ColdSolder.mp3"},
      {nullptr, 4, "./music/AbsoluteZero2.mp3"},
      {nullptr, 5, "./music/CryoGenic2.mp3"},
      {nullptr, 6, "./music/Incognito.mp3"},
      {nullptr, 7, "./music/Incognito.mp3"},
      {nullptr, 99, "./music/Incognito.mp3"},
      {nullptr, -4, "./music/Incognito.mp3"},
      {nullptr, 0, ""},
      {"a.mp3;b.mp3,c.mp3", 2, "./b.mp3"},
      {"a.mp3;b.mp3,c.mp3", 9, "./c.mp3"},
      {"a.mp3;;b.mp3,", 2, "./b.mp3"},
      {" spaced name.mp3 ", 1, "./ spaced name.mp3 "},
      {";,;", 1, ""},
      {";,;", -1, ""},
  };
  soundtest::OpenALScope sound;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.setting ? c.setting : "(default)") << " track " << c.track);
    util::RegistryMap::lookup(MP3Audio::kTracksKey).setString(c.setting ? c.setting : "");
    MP3Audio player;
    ASSERT_TRUE(player.init(0));
    qvtest::LogCapture log("e");
    // Nothing of these exists in the data directory: each one fails.
    EXPECT_FALSE(player.playTrack(c.track, true));
    EXPECT_EQ(reportedName(log), c.handed) << log.text();
    EXPECT_EQ(player.getTrackName(c.track), c.handed);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.getCurrentTrack(), -1);
  }
  util::RegistryMap::lookup(MP3Audio::kTracksKey).setString("a.mp3;b.mp3,c.mp3");
  MP3Audio player;
  player.init(0);
  // The table holds the bare names; the leading ./ is added when a name is looked up.
  EXPECT_EQ(player.getTrackTable(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(MusicPlayer, PlaysLoopsAndStops) {
  ASSERT_TRUE(soundtest::writeToneMp3(mData + "/music/ColdSolder.mp3", 1.0));
  soundtest::OpenALScope sound;
  MP3Audio player;
  // Without init nothing plays, though the file is there.
  EXPECT_FALSE(player.playTrack(3, true));
  EXPECT_FALSE(sound->isMusicLoaded());
  // What the main loop and the window ask of it needs no music at all.
  EXPECT_TRUE(player.isAvailable());
  EXPECT_TRUE(player.pause());
  EXPECT_TRUE(player.resume());
  EXPECT_TRUE(player.update());

  ASSERT_TRUE(player.init(0));
  EXPECT_TRUE(player.playTrack(3, false));
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(sound->isMusicLoaded());
  EXPECT_EQ(player.getCurrentTrack(), -1) << "a track played once is not recorded";
  // Only a looping start that succeeds is recorded, which is why the failed track 4 later leaves 3
  // in place.
  EXPECT_TRUE(player.playTrack(3, true));
  EXPECT_EQ(player.getCurrentTrack(), 3);
  EXPECT_TRUE(player.stop());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(sound->isMusicLoaded());
  EXPECT_EQ(player.getCurrentTrack(), 3) << "stop keeps the track that loops";

  // A track that cannot start ends what played and says so.
  ASSERT_TRUE(player.playTrack(3, true));
  {
    qvtest::LogCapture log("e");
    EXPECT_FALSE(player.playTrack(4, true));
  }
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(sound->isMusicLoaded());
  EXPECT_EQ(player.getCurrentTrack(), 3);

  // shutdown only stops: the player stays initialised with its mixer.
  ASSERT_TRUE(player.playTrack(3, true));
  EXPECT_TRUE(player.shutdown());
  EXPECT_FALSE(sound->isMusicLoaded());
  EXPECT_TRUE(player.isInitialized());
  EXPECT_EQ(player.getVolume(), 100.0f);
}

TEST_F(MusicPlayer, OnlyTheOpenALBackEndPlaysMusic) {
  ASSERT_TRUE(soundtest::writeToneMp3(mData + "/music/IceBell.mp3", 0.5));
  // Takes the place of the OpenAL back end. The file exists and the player is initialised, so the
  // back end alone makes playTrack fail.
  soundtest::RecordingSound silent;
  MP3Audio player;
  ASSERT_TRUE(player.init(0));
  EXPECT_FALSE(player.playTrack(1, true));
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.getVolume(), 100.0f);
}

TEST_F(MusicPlayer, TheMusicMixerActsOnTheTrackThatPlays) {
  ASSERT_TRUE(soundtest::writeToneMp3(mData + "/music/IceBell.mp3", 1.0));
  soundtest::OpenALScope sound;
  MP3Audio player;
  ASSERT_TRUE(player.init(0));
  // No music: the volume reads full and cannot be changed.
  player.setVolume(30.0f);
  EXPECT_EQ(player.getVolume(), 100.0f);
  ASSERT_TRUE(player.playTrack(1, true));
  player.setVolume(50.0f);
  EXPECT_FLOAT_EQ(player.getVolume(), 50.0f);
  EXPECT_FLOAT_EQ(OpenAL::getMusicGain(), 0.5f);
  // Every new track starts at full gain.
  ASSERT_TRUE(player.playTrack(2, true));
  // Track 2 shares IceBell.mp3 with track 1, yet the 50 set before is gone.
  EXPECT_FLOAT_EQ(player.getVolume(), 100.0f);
  {
    player.setVolume(40.0f);
    // Remembers the 40 it finds now. Its destructor at the end of the block writes that back over
    // the 70.
    MixerVolume mixer(kMusicMixer);
    mixer.setVolume(70.0f);
    EXPECT_FLOAT_EQ(OpenAL::getMusicGain(), 0.7f);
  }
  EXPECT_FLOAT_EQ(OpenAL::getMusicGain(), 0.4f) << "a mixer puts back the volume it found";
  player.stop();
}

TEST(MixerVolume, SettingsAreClampedAndTheFirstVolumeComesBack) {
  soundtest::useNullDriver();
  soundtest::OpenALScope sound;
  OpenAL::setMasterGain(0.8f);
  {
    MixerVolume effects(kEffectsMixer);
    EXPECT_FLOAT_EQ(effects.getVolume(), 80.0f);
    struct Case {
      float set;
      float reads;
    };
    // Settings are held between 0 and 100. NaN compares false with every number, so a plain range
    // check could let it through to the gain; it has to end up as 0.
    const Case cases[] = {{150.0f, 100.0f}, {-5.0f, 0.0f}, {42.5f, 42.5f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 100.0f}, {100.0f, 100.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
      effects.setVolume(c.set);
      EXPECT_NEAR(effects.getVolume(), c.reads, 1e-4) << c.set;
      EXPECT_NEAR(OpenAL::getMasterGain(), c.reads / 100.0f, 1e-6) << c.set;
    }
  }
  // The last case left the gain at 0, so 0.8 can only come from the destructor.
  EXPECT_FLOAT_EQ(OpenAL::getMasterGain(), 0.8f);
}

TEST(MixerVolume, ACDMixerWithoutItsDeviceDoesNothing) {
  struct stat info;
  if (stat(MixerVolume::kMixerDevice, &info) == 0) GTEST_SKIP() << "this machine has a mixer device";
  qvtest::LogCapture log("e");
  {
    MixerVolume cd(kCDMixer);
    EXPECT_EQ(cd.getVolume(), 0.0f);
    cd.setVolume(60.0f);
    EXPECT_EQ(cd.getVolume(), 0.0f);
  }
  // Compared as a whole after the mixer is gone: the one line comes from the constructor, and
  // neither the later calls nor the destructor add another.
  EXPECT_EQ(log.text(), "MixerVolume::MixerVolume(MixerType): Unable to open /dev/mixer\n");
}

TEST(CDAudio, WithoutADriveNothingOpensOrPlays) {
  qvtest::ConfigScope config;
  CDAudio cd;
  EXPECT_FALSE(cd.init(0));
  EXPECT_FALSE(cd.isInitialized());
  EXPECT_FALSE(cd.isAvailable());
  EXPECT_FALSE(cd.playTrack(1, true));
  EXPECT_FALSE(cd.isPlaying());
  EXPECT_EQ(cd.getCurrentTrack(), -1);
  EXPECT_FALSE(cd.pause());
  EXPECT_FALSE(cd.resume());
  // update, stop and shutdown report success even without a drive, while pause and resume fail.
  // MP3Audio differs: there pause and resume succeed without any music.
  EXPECT_TRUE(cd.update());
  EXPECT_TRUE(cd.stop());
  cd.setVolume(50.0f);
  EXPECT_EQ(cd.getVolume(), 0.0f);
  EXPECT_TRUE(cd.shutdown());
}

TEST(CDAudio, TheProcessPlayerIsTheMP3Player) {
  CDAudio* player = CDAudio::getInstance();
  EXPECT_EQ(player, CDAudio::getInstance());
  // A replacement left installed by another test in the same process would show up here, as
  // getInstance would then return it.
  EXPECT_NE(dynamic_cast<MP3Audio*>(player), nullptr);
  EXPECT_TRUE(player->isAvailable());
}
