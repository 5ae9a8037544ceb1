#ifndef QV_TESTS_WORLD_CONTENT_ARENAFOLDER_H
#define QV_TESTS_WORLD_CONTENT_ARENAFOLDER_H

#include "ScriptFolder.h"
#include "app/GameWorldHost.h"
#include "sound/QueuedWorldSounds.h"
#include "system/WorldScriptBindings.h"

#include <string>

namespace arenatest {

// The scenario that loads the whole arena: every room, the sky box, the
// track and every portal.
constexpr const char* kScenario = "Tests/ArenaScenario.vmf";
// The hall with the Sprint's straight as its track.
constexpr const char* kSprintScenario = "Tests/SprintArena.vmf";

// A game folder of the test's own whose models, textures and sounds are the
// built game folder's and whose room table is the game's, with the scenario
// compiled into it; the game's world hosts answer the world meanwhile.
class ArenaFolder {
public:
  ArenaFolder();
  ~ArenaFolder();
  ArenaFolder(const ArenaFolder&) = delete;
  ArenaFolder& operator=(const ArenaFolder&) = delete;

private:
  qvtest::ScriptFolder mFolder;
  GameWorldHost mHost;
  WorldScriptBindings mScript;
  QueuedWorldSounds mSounds;
  WorldHost* mPrevious;
  WorldScriptHost* mPreviousScript;
  WorldSoundHost* mPreviousSound;
};

}  // namespace arenatest

#endif
