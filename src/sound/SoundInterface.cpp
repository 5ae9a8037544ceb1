#include "sound/SoundInterface.h"

SoundInterface* SoundInterface::getInstance() {
  static SoundInterface instance;
  return &instance;
}

bool SoundInterface::init(int channels, int sampleRate) {
  mStarted = channels > 0 && sampleRate > 0;
  return mStarted;
}
