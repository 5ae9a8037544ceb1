#include "sound/SoundInterface.h"

#include "sound/NullSoundInterface.h"
#include "sound/OpenAL.h"
#include "util/ErrorLog.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

namespace {

const char* const kNoSoundKey = "user/audio/noSound";

SoundInterface* sInstance = nullptr;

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

SoundInterface* SoundInterface::replaceInstance(SoundInterface* instance) {
  SoundInterface* previous = sInstance;
  sInstance = instance;
  return previous;
}
