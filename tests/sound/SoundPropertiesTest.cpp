/*
 * Checks how a sound's settings are stored and limited, which back end the configuration selects,
 * and what the silent back end answers. The settings tests work on plain SoundProperties values
 * and need no sound library. The choice of back end is made on the first call of
 * SoundInterface::getInstance and then kept, so those cases run in child processes that report
 * through their exit status.
 */
#include "sound/NullSoundInterface.h"
#include "sound/OpenAL.h"
#include "sound/SoundProperties.h"
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A new sound has no position, shown by a null pointer, and no distance mapping, in which case
// both distances read 0.
TEST(SoundProperties, DefaultsAreThoseOfANewSound) {
  const SoundProperties p;
  EXPECT_EQ(p.getType(), uint32_t{PLAY_2D});
  EXPECT_EQ(p.getPriority(), 0);
  EXPECT_EQ(p.getVolume(), 1.0f);
  EXPECT_EQ(p.getPanning(), 0.0f);
  EXPECT_EQ(p.getFrequency(), 22050);
  EXPECT_EQ(p.getPosition(), nullptr);
  EXPECT_FALSE(p.hasMapping());
  EXPECT_EQ(p.getMinDistance(), 0.0f);
  EXPECT_EQ(p.getMaxDistance(), 0.0f);
  EXPECT_EQ(p.getScaling(), 1.0f);
}

TEST(SoundProperties, VolumeIsCappedAtOneButHasNoFloor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float given;
    float stored;
  } cases[] = {{2.5f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}, {-0.5f, -0.5f}, {nan, 1.0f}};
  for (const auto& c : cases) {
    SoundProperties p;
    p.setVolume(c.given);
    EXPECT_EQ(p.getVolume(), c.stored) << c.given;
  }
}

TEST(SoundProperties, PanningBelongsToTwoDimensionalSoundsOnly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    uint32_t type;
    float given;
    float read;
  } cases[] = {{PLAY_3D, 0.7f, 0.0f}, {LOOP_3D, -0.2f, 0.0f}, {7, 0.5f, 0.0f},   {LOOP_2D, -3.0f, -1.0f},
               {PLAY_2D, 3.0f, 1.0f}, {PLAY_2D, 0.5f, 0.5f},  {PLAY_2D, nan, -1.0f}};
  for (const auto& c : cases) {
    SoundProperties p;
    p.setType(c.type);
    p.setPanning(c.given);
    EXPECT_EQ(p.getPanning(), c.read) << c.type << " " << c.given;
  }
  // A 3D record keeps the panning it had as a 2D one, and shows it again.
  SoundProperties p;
  // The record starts as PLAY_2D, so 0.3 is stored. The 0.9 arrives while the type is 3D and is
  // discarded, which is why 0.3 comes back.
  p.setPanning(0.3f);
  p.setType(PLAY_3D);
  p.setPanning(0.9f);
  p.setType(PLAY_2D);
  EXPECT_EQ(p.getPanning(), 0.3f);
}

TEST(SoundProperties, TypesCountAsTwoDUpToOneAndLoopOnlyAtOneAndThree) {
  const struct {
    uint32_t type;
    bool twoD;
    bool looping;
  } cases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {3, false, true}, {7, false, false},
               {0xffffffffu, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SoundProperties::isTwoD(c.type), c.twoD) << c.type;
    EXPECT_EQ(SoundProperties::isLooping(c.type), c.looping) << c.type;
  }
}

TEST(SoundProperties, CopiesCarryEveryField) {
  SoundProperties p;
  p.setType(LOOP_2D);
  // The panning is set while the type is 2D, because a 3D record would ignore it.
  p.setPanning(-0.5f);
  p.setVolume(0.3f);
  p.setFrequency(11025);
  p.setPriority(4);
  p.setPosition(math::Point(1, 2, 3));
  p.setMapping(2.0f, 40.0f, 0.5f);
  // Default construction followed by assignment exercises the assignment operator, not the copy
  // constructor.
  SoundProperties copy;
  copy = p;
  EXPECT_EQ(copy.getType(), uint32_t{LOOP_2D});
  EXPECT_EQ(copy.getPanning(), -0.5f);
  EXPECT_EQ(copy.getVolume(), 0.3f);
  EXPECT_EQ(copy.getFrequency(), 11025);
  EXPECT_EQ(copy.getPriority(), 4);
  ASSERT_NE(copy.getPosition(), nullptr);
  EXPECT_EQ(*copy.getPosition(), math::Point(1, 2, 3));
  EXPECT_TRUE(copy.hasMapping());
  EXPECT_EQ(copy.getMaxDistance(), 40.0f);
  copy.setHasPosition(false);
  EXPECT_EQ(copy.getPosition(), nullptr);
}

// The back end is made once per process, so each choice is made in a child.
TEST(SoundInterfaceChoice, NoSoundSettingPicksTheBackEnd) {
  const struct {
    const char* value;  // null: not set
    bool silent;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"1", true}, {"0.5", true}};
  for (const auto& c : cases) {
    const qvtest::ChildResult result = qvtest::runInChild([&] {
      qvtest::ConfigScope scope;
      if (c.value) util::RegistryMap::lookup("user/audio/noSound").setString(c.value);
      qvtest::LogCapture log("e");
      SoundInterface* first = SoundInterface::getInstance();
      // Flipping the setting after the first call shows that a later call answers the same object
      // and does not choose again.
      util::RegistryMap::lookup("user/audio/noSound").setString(c.silent ? "0" : "1");
      if (SoundInterface::getInstance() != first) return 10;
      const bool silent = dynamic_cast<NullSoundInterface*>(first) != nullptr;
      const bool openAL = dynamic_cast<OpenAL*>(first) != nullptr;
      // Equal flags mean that the object is neither of the two known back ends. Each failure has
      // its own status (10, 11 or 12), apart from the 0 and 1 of a proper result, so the parent
      // can tell what went wrong.
      if (silent == openAL) return 11;
      const std::vector<std::string> expected = {"user/audio/noSound was set, so no sound effects will be used."};
      // The notice must appear exactly once when the silent back end is chosen, and nothing may be
      // logged otherwise.
      if (log.lines() != (silent ? expected : std::vector<std::string>())) return 12;
      return silent ? 1 : 0;
    });
    ASSERT_TRUE(result.exited) << (c.value ? c.value : "unset") << result.err;
    EXPECT_EQ(result.status, c.silent ? 1 : 0) << (c.value ? c.value : "unset") << result.err;
  }
}

TEST(NullSoundInterface, SucceedsAtEverythingAndPlaysNothing) {
  NullSoundInterface silent;
  EXPECT_TRUE(silent.init(16, 22050));
  // All loads share the ID 1, whether or not the file exists. Callers therefore see a successful
  // load and carry on as they would with sound.
  EXPECT_EQ(silent.loadSound("no/such/file.wav"), 1);
  EXPECT_EQ(silent.loadSound("another.wav"), 1);
  EXPECT_TRUE(silent.playSound(1));
  EXPECT_TRUE(silent.playSound(0));
  EXPECT_TRUE(silent.isSoundPlaying(1));
  EXPECT_TRUE(silent.attachSoundToObject(1, 99));
  EXPECT_TRUE(silent.freeSound(5));
  SoundProperties loud;
  loud.setVolume(0.1f);
  EXPECT_TRUE(silent.setProperties(1, loud));
  // Settings are accepted but not kept: the volume reads as the default 1, not the 0.1 just set.
  EXPECT_EQ(silent.getProperties(1).getVolume(), 1.0f);
}
