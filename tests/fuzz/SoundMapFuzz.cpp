// The sound event map (sounds/sounds.map): read as start-up reads it, with
// the sound back end a player gets with sound effects off (every sound
// loads), then every event with a sound is sent through the handler.

#include "FuzzSupport.h"

#include "sound/NullSoundInterface.h"
#include "sound/SoundFX.h"
#include <set>
#include <string>

namespace {

// An empty file reads as a missing one: reported, and no reader reached.
const char kNoFile[] = "Not a valid file name";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  static NullSoundInterface* const sound = [] {
    auto* made = new NullSoundInterface;
    SoundInterface::replaceInstance(made);
    return made;
  }();
  (void)sound;
  qvfuzz::writeScratchFile("data/sounds/fuzz.map", data, size);
  {
    SoundFX effects("sounds/fuzz.map");
    if (!qvfuzz::errorLogged(kNoFile)) qvfuzz::reachedReader();
    std::set<int> types;
    for (const auto& entry : effects.getEventMap()) types.insert(entry.first);
    for (int type : types) effects.playEventSounds(type);
  }
  return 0;
}
