/*
 * Checks how CDManager draws tracks from weighted category lists and passes them to the
 * process-wide CDAudio player. The fixture swaps in a player that records instead of playing, and
 * a sound shell whose music volume decides whether a manager is enabled. Settings are written to
 * the registry before a manager is made, because its constructor parses the lists. Draws come from
 * the global rand() generator, which the statistical tests seed to get repeatable results.
 */
#include "sound/CDAudio.h"
#include "sound/CDManager.h"
#include "sound/MP3Audio.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "support/SoundShell.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A music player that records the tracks it is asked to loop.
class RecordingPlayer : public CDAudio {
public:
  // Installs itself as the process player and keeps the one it displaced, without owning it. The
  // destructor puts that one back, so nested players must be destroyed in reverse order.
  RecordingPlayer() : mSaved(CDAudio::replaceInstance(this)) {}
  ~RecordingPlayer() override { CDAudio::replaceInstance(mSaved); }
  bool playTrack(int track, bool loop) override {
    // The loop flag is folded into the number: track 5 in a loop is stored as 5, played once as
    // -1005. A test that expects plain track numbers therefore also checks looping.
    played.push_back(loop ? track : -1000 - track);
    return true;
  }
  std::vector<int> played;

private:
  CDAudio* mSaved;
};

class MusicSelection : public testing::Test {
protected:
  static void set(const std::string& key, const char* value) {
    util::RegistryMap::lookup(("user/audio/" + key).c_str()).setString(value);
  }

  // How many rand() values the call took from a generator seeded with seed.
  template <class Call>
  static int drawsTaken(unsigned seed, Call call) {
    std::srand(seed);
    call();
    // This value follows the call's own draws; replaying the seed until it turns up counts them.
    // After six draws the seventh value matches when taken is 6. An equal value earlier in the
    // sequence would make the count too low.
    const int next = std::rand();
    std::srand(seed);
    for (int taken = 0; taken < 100; ++taken) {
      if (std::rand() == next) return taken;
    }
    return -1;
  }

  qvtest::ConfigScope mConfig;
  RecordingPlayer mPlayer;
  qvtest::SoundShell mShell;
};

}  // namespace

TEST_F(MusicSelection, BattleDrawsInProportionToTheWeights) {
  MP3Audio files;
  files.reset();  // the game's own track table
  std::map<int, int> tracks;
  std::map<std::string, int> names;
  constexpr int kRuns = 14000;
  std::srand(40);
  for (int run = 0; run < kRuns; ++run) {
    CDManager manager;  // a fresh one: nothing drawn before
    mPlayer.played.clear();
    ASSERT_TRUE(manager.playCategory("Battle"));
    ASSERT_EQ(mPlayer.played.size(), 1u);
    ++tracks[mPlayer.played[0]];
    ++names[files.getTrackName(mPlayer.played[0])];
  }
  // The weights add up to 14, so track 3 should come up in about 4000 of the 14000 runs.
  const std::map<int, double> expected = {{3, 4.0}, {4, 2.0}, {8, 3.0}, {6, 4.0}, {7, 1.0}};
  ASSERT_EQ(tracks.size(), expected.size());
  for (const auto& [track, weight] : expected) {
    EXPECT_NEAR(tracks[track] / double(kRuns), weight / 14.0, 0.01) << "track " << track;
  }
  // Tracks 6, 7 and 8 share Incognito.mp3, so their weights 4, 1 and 3 combine to 8 of 14.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_NEAR(names["./music/ColdSolder.mp3"] / double(kRuns), 4.0 / 14.0, 0.01);
  EXPECT_NEAR(names["./music/AbsoluteZero2.mp3"] / double(kRuns), 2.0 / 14.0, 0.01);
  EXPECT_NEAR(names["./music/Incognito.mp3"] / double(kRuns), 8.0 / 14.0, 0.01);
}

TEST_F(MusicSelection, TheLastTrackIsAvoidedSixDrawsLongAndAcrossCategories) {
  set("MiscCategory", "5,1");
  CDManager manager;
  ASSERT_TRUE(manager.playCategory("Misc"));
  EXPECT_EQ(manager.getLastTrack(), 5);
  manager.resetCategory();
  EXPECT_EQ(manager.getCurrentCategory(), nullptr);
  // Every draw gives 5 again: six draws, then 5 plays all the same.
  EXPECT_EQ(drawsTaken(7, [&] { EXPECT_TRUE(manager.playCategory("Misc")); }), CDManager::kMaxDraws);
  // The 2 is the opening track started by resetCategory. It does not replace 5 as the last track
  // drawn, so 5 is still avoided afterwards.
  EXPECT_EQ(mPlayer.played, (std::vector<int>{5, 2, 5}));

  // The first track of a new category avoids the one drawn last.
  set("BattleCategory", "3,1");
  set("SportsCategory", "3,1 9,1");
  int repeats = 0;
  std::srand(3);
  for (int run = 0; run < 640; ++run) {
    CDManager fresh;
    fresh.playCategory("Battle");
    mPlayer.played.clear();
    fresh.playCategory("Sports");
    if (mPlayer.played == std::vector<int>{3}) ++repeats;
  }
  // Track 3 repeats only if all six draws give it: 1/64, or about 10 of 640 runs. Without
  // avoidance it would be about 320, so 32 separates the two.
  EXPECT_LT(repeats, 32) << "about one in 64 when the last track is avoided, one in two otherwise";
}

TEST_F(MusicSelection, ListsAreReadFromTheSettings) {
  struct Case {
    const char* list;
    std::vector<std::pair<int, int>> entries;
    int total;
    std::vector<std::string> logged;
  };
  const std::string skip = "CDTrackEntry::CDTrackEntry(): Couldn't build track entry from input string: ";
  // Entries are split at blanks and their numbers at commas, with empty parts ignored. Text that
  // is no number counts as 0. An entry without exactly two parts or with a negative weight is
  // logged and skipped. In the last list the second weight would lift the total to 4000000000,
  // beyond a 32-bit int, so that entry is dropped without a log line, while 5,1 still fits.
  const Case cases[] = {
      {"7;2 4,1 7,2,1 3,-2", {{4, 1}}, 1,
       {skip + "7;2 (skipping)", skip + "7,2,1 (skipping)", skip + "3,-2 (skipping)"}},
      {"  3,4   x,2 ,9,,5, 6,y ", {{3, 4}, {0, 2}, {9, 5}, {6, 0}}, 11, {}},
      {"3,0 4,0", {{3, 0}, {4, 0}}, 0, {}},
      {"3,2000000000 4,2000000000 5,1", {{3, 2000000000}, {5, 1}}, 2000000001, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    set("RaceCategory", c.list);
    qvtest::LogCapture log("e");
    CDManager manager;
    EXPECT_EQ(log.lines(), c.logged);
    const CDCategory* race = manager.findCategory("Race");
    ASSERT_NE(race, nullptr);
    std::vector<std::pair<int, int>> entries;
    for (const CDTrackEntry& entry : race->entries) entries.emplace_back(entry.track, entry.weight);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(race->totalWeight, c.total);
  }
  // Weights that add up to nothing draw track 1 without a draw.
  set("RaceCategory", "3,0 4,0");
  CDManager manager;
  EXPECT_EQ(drawsTaken(11, [&] { EXPECT_TRUE(manager.playCategory("Race")); }), 0);
  EXPECT_EQ(mPlayer.played, (std::vector<int>{1}));
}

TEST_F(MusicSelection, CategoriesChangeOnlyToAnotherKnownOne) {
  CDManager manager;
  EXPECT_FALSE(manager.playCategory("battle"));
  EXPECT_FALSE(manager.playCategory("Scenarios"));
  EXPECT_TRUE(mPlayer.played.empty());
  EXPECT_TRUE(manager.playCategory("Battle"));
  // Asking for the current category again is refused, so the running track is not restarted.
  EXPECT_FALSE(manager.playCategory("Battle"));
  EXPECT_EQ(mPlayer.played.size(), 1u);
  EXPECT_TRUE(manager.playCategory("Tutorial"));
  EXPECT_EQ(manager.getCurrentCategory()->name, "Tutorial");
  EXPECT_EQ(mPlayer.played.size(), 2u);
  // Back to the opening track; a category may then be chosen again.
  manager.resetCategory();
  EXPECT_EQ(mPlayer.played.back(), 2);
  EXPECT_TRUE(manager.playCategory("Tutorial"));
  // Without a category the random track is the opening one.
  manager.resetCategory();
  mPlayer.played.clear();
  EXPECT_TRUE(manager.playRandomTrack());
  EXPECT_EQ(mPlayer.played, (std::vector<int>{2}));
}

TEST_F(MusicSelection, TheOpeningTrackLoops) {
  struct Case {
    const char* setting;
    int track;
  };
  // Only the whole part of 5.9 counts, and text without a number gives 0 rather than the default
  // 2.
  const Case cases[] = {{nullptr, 2}, {"5.9", 5}, {"12", 12}, {"x", 0}};
  for (const Case& c : cases) {
    set("openingTrack", c.setting ? c.setting : "");
    mPlayer.played.clear();
    CDManager manager;
    EXPECT_EQ(manager.getOpeningTrack(), c.track);
    EXPECT_TRUE(manager.playOpeningTrack());
    EXPECT_EQ(mPlayer.played, (std::vector<int>{c.track})) << "played in a loop";
  }
}

TEST_F(MusicSelection, WithoutMusicNothingHappens) {
  for (float volume : {0.0f, -1.0f}) {
    mShell.musicVolume = volume;
    CDManager manager;
    mShell.musicVolume = 1.0f;  // fixed when the manager was made
    EXPECT_FALSE(manager.isEnabled());
    EXPECT_FALSE(manager.playOpeningTrack());
    EXPECT_FALSE(manager.playCategory("Battle"));
    EXPECT_FALSE(manager.playRandomTrack());
    // On an enabled manager this would start the opening track; here the record must stay empty.
    manager.resetCategory();
    EXPECT_TRUE(mPlayer.played.empty());
  }
  SoundShellHost::install(nullptr);
  CDManager unhooked;
  EXPECT_FALSE(unhooked.isEnabled());
}
