/*
 * Builds a temporary game folder for the arena tests: links to the built assets and the room
 * table, plus two scenario scripts compiled from the strings below. While the object lives, its
 * own hosts answer the world's calls for game, script and sound services. A world loaded through
 * them has to be freed before this object goes.
 */
#include "ArenaFolder.h"

#include "app/GameState.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace arenatest {

namespace {

// The tests expect rooms AA, CO and DK at indices 0, 1 and 2, joined by two portals, so a change
// to these selector strings needs a matching change there.
const char kScenarioSource[] =
    "class ArenaScenario\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(system as ScenarioSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function getTitle() as string\n"
    "    getTitle = \"The arena\"\n"
    "  end function\n"
    "  function getPointLimit() as integer\n"
    "    getPointLimit = 0\n"
    "  end function\n"
    "  function getWeightLimit() as integer\n"
    "    getWeightLimit = 0\n"
    "  end function\n"
    "  function getRoomSelectorString() as string\n"
    "    getRoomSelectorString = \"AA CO DK\"\n"
    "  end function\n"
    "  function getSkyBoxName() as string\n"
    "    getSkyBoxName = \"models/arena_sky.cob\"\n"
    "  end function\n"
    "  function getTrackSelectorString() as string\n"
    "    getTrackSelectorString = \"models/tracks/hall_ring.cob\"\n"
    "  end function\n"
    "  function getPortalSelectorString() as string\n"
    "    getPortalSelectorString = \"P_AA_CO_1 P_CO_DK_1\"\n"
    "  end function\n"
    "end class\n";

const char kSprintSource[] =
    "class SprintArena\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(system as ScenarioSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function getTitle() as string\n"
    "    getTitle = \"The straight\"\n"
    "  end function\n"
    "  function getRoomSelectorString() as string\n"
    "    getRoomSelectorString = \"AA\"\n"
    "  end function\n"
    "  function getTrackSelectorString() as string\n"
    "    getTrackSelectorString = \"models/tracks/sprint_straight.cob\"\n"
    "  end function\n"
    "end class\n";

}  // namespace

// Each install hands back the host it displaces, kept for the destructor. The hosts are declared
// before these pointers, so they are already constructed when their addresses are passed on.
ArenaFolder::ArenaFolder()
    : mPrevious(WorldHost::install(&mHost)),
      mPreviousScript(WorldScriptHost::install(&mScript)),
      mPreviousSound(WorldSoundHost::install(&mSounds)) {
  for (const char* name : {"models", "textures", "sounds", "Vehicles"}) mFolder.link(name, qvtest::gameDir() + "/" + name);
  // The game folder carries its tables only inside its text archive.
  mFolder.link("text/RoomCodes.txt", qvtest::sourceDir() + "/data/text/RoomCodes.txt");
  // The tests load by the .vmf constants, so a compiled path that differs from them shows up here
  // first.
  EXPECT_EQ(mFolder.compile("Tests/ArenaScenario.ice", kScenarioSource), mFolder.path() + "/" + kScenario);
  EXPECT_EQ(mFolder.compile("Tests/SprintArena.ice", kSprintSource), mFolder.path() + "/" + kSprintScenario);
}

ArenaFolder::~ArenaFolder() {
  // GameState holds the sky box outside this object, so it would outlast the test.
  GameState::clearSkybox();
  // Members are destroyed after this body, so the previous hosts go back while the installed ones
  // still exist.
  WorldSoundHost::install(mPreviousSound);
  WorldScriptHost::install(mPreviousScript);
  WorldHost::install(mPrevious);
}

}  // namespace arenatest
