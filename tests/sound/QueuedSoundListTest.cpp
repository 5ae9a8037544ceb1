/*
 * Checks that queued sounds play from groups of three loaded instances, used in turn so that
 * repeated plays can overlap. Most tests put a RecordingSound in place of the back end and compare
 * its list of calls, which fixes the order of loading, placing, playing and freeing. The last one
 * uses the real back end on the null driver to see how groups share a buffer. Lists that load
 * sounds live in an inner block where their clean-up is checked, so they are destroyed while the
 * back end still exists.
 */
#include "SoundTestSupport.h"

#include "sound/QueuedSoundList.h"
#include "support/LogCapture.h"
#include "support/SoundShell.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

namespace {

class QueuedSounds : public testing::Test {
protected:
  qvtest::SoundShell mShell;
};

}  // namespace

TEST_F(QueuedSounds, InstancesAreUsedInTurn) {
  soundtest::RecordingSound sound;
  {
    QueuedSoundList list;
    // The first call loads three instances and plays the first; the next two calls load nothing,
    // and the fourth wraps round to sound 1.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.playQueuedSound("sounds/hit.wav"));
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"load sounds/hit.wav", "load sounds/hit.wav",
                                                     "load sounds/hit.wav", "play 1", "play 2", "play 3", "play 1"}));
    ASSERT_EQ(list.getGroups().size(), 1u);
    // Four plays over three instances leave the offset at 1, so sound 2 is next.
    EXPECT_EQ(list.getGroups()[0].getNextOffset(), 1);
    sound.calls.clear();
    // Placed before it starts, so that even the first play is heard there.
    EXPECT_TRUE(list.playQueuedSoundAtPoint("sounds/hit.wav", math::Point(1, 2, 3)));
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"point 2 (1, 2, 3)", "play 2"}));
    sound.calls.clear();
  }
  // Destroying the list frees each instance once, in the order of loading.
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"free 1", "free 2", "free 3"}));
}

TEST_F(QueuedSounds, NothingIsLoadedWithoutSoundOrName) {
  soundtest::RecordingSound sound;
  QueuedSoundList list;
  EXPECT_FALSE(list.playQueuedSound(""));
  EXPECT_FALSE(list.playQueuedSoundAtPoint("", math::Point()));
  // A valid name must not be loaded either while sound is switched off.
  mShell.soundEnabled = false;
  EXPECT_FALSE(list.playQueuedSound("sounds/hit.wav"));
  EXPECT_FALSE(list.playQueuedSoundAtPoint("sounds/hit.wav", math::Point()));
  // Having no shell installed counts as having no sound.
  SoundShellHost::install(nullptr);
  EXPECT_FALSE(list.playQueuedSound("sounds/hit.wav"));
  EXPECT_TRUE(list.getGroups().empty());
  EXPECT_TRUE(sound.calls.empty());
}

TEST_F(QueuedSounds, AFileThatDoesNotLoadNeverPlays) {
  soundtest::RecordingSound sound;
  QueuedSoundList list;
  qvtest::LogCapture log("e");
  EXPECT_FALSE(list.playQueuedSound("sounds/missing.wav"));
  // One message for each of the three instances the group tries to load.
  EXPECT_EQ(log.text(),
                            "SoundEntry::SoundEntry(sounds/missing.wav): Couldn't load sound.\n"
                            "SoundEntry::SoundEntry(sounds/missing.wav): Couldn't load sound.\n"
                            "SoundEntry::SoundEntry(sounds/missing.wav): Couldn't load sound.\n");
  EXPECT_FALSE(list.playQueuedSound("sounds/missing.wav"));
  EXPECT_FALSE(list.playQueuedSoundAtPoint("sounds/missing.wav", math::Point()));
  // The failed group is kept, and later requests for the same name find it instead of adding
  // another.
  EXPECT_EQ(list.getGroups().size(), 1u);
}

TEST_F(QueuedSounds, NamesDifferingInCaseShareOneBuffer) {
  soundtest::useNullDriver();
  soundtest::writeTone(std::string(vesk_getprefsdir()) + "/sounds/boom.wav", 0.05);
  soundtest::OpenALScope sound;
  {
    QueuedSoundList list;
    EXPECT_TRUE(list.playQueuedSound("sounds/Boom.wav"));
    EXPECT_TRUE(list.playQueuedSoundAtPoint("sounds/boom.wav", math::Point(7, 8, 9)));
    // Groups are told apart by the exact spelling, so the two names make two groups, the second
    // holding IDs from 4. The back end ignores case, so both groups share one buffer with 3 + 3 =
    // 6 users.
    ASSERT_EQ(list.getGroups().size(), 2u);
    EXPECT_EQ(list.getGroups()[1].getEntries()[0]->getSoundID(), 4);
    EXPECT_EQ(sound->getBufferUsers("sounds/boom.wav"), 6);
    // The explosion's first play already has its place and is 3D.
    const SoundProperties p = sound->getProperties(4);
    EXPECT_EQ(p.getType(), uint32_t{PLAY_3D});
    ASSERT_NE(p.getPosition(), nullptr);
    EXPECT_EQ(*p.getPosition(), math::Point(7, 8, 9));
    EXPECT_TRUE(sound->isSoundPlaying(4));
  }
  // Both groups gave back their three instances when the list went.
  EXPECT_EQ(sound->getBufferUsers("sounds/boom.wav"), 0);
}
