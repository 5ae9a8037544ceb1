/*
 * Chooses, holds and swaps the process's back end. The pointer can change during the run, so a
 * caller that keeps it may go on talking to a retired back end.
 */
#include "sound/SoundInterface.h"

#include "sound/NullSoundInterface.h"
#include "sound/OpenAL.h"
#include "util/ErrorLog.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <vector>

namespace {

const char* const kNoSoundKey = "user/audio/noSound";

SoundInterface* sInstance = nullptr;
// Back ends put aside for the silent one; kept, as the instance is.
std::vector<SoundInterface*> sRetired;

}  // namespace

SoundInterface* SoundInterface::getInstance() {
  if (sInstance != nullptr) return sInstance;
  util::RegEntry& noSound = util::RegistryMap::lookup(kNoSoundKey);
  if (noSound.exists() && noSound.getFloat() != 0.0f) {
    ErrorLog::printError("user/audio/noSound was set, so no sound effects will be used.");
    sInstance = new NullSoundInterface;
  } else {
    sInstance = new OpenAL;
  }
  return sInstance;
}

void SoundInterface::useSilentBackEnd() {
  // The cast gives null for a null instance too, so a silent back end is also made when there was
  // none yet.
  if (dynamic_cast<NullSoundInterface*>(sInstance) != nullptr) return;
  if (sInstance != nullptr) {
    sInstance->shutdown();
    sRetired.push_back(sInstance);
  }
  sInstance = new NullSoundInterface;
}

// The previous back end is neither shut down nor retired here. After a null argument the next
// getInstance makes a new one.
SoundInterface* SoundInterface::replaceInstance(SoundInterface* instance) {
  SoundInterface* previous = sInstance;
  sInstance = instance;
  return previous;
}
